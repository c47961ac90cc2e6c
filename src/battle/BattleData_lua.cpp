/*
 * Exposes the battle's data assets and animation events to Lua, and gives scripts a global
 * BattleData table whose Load turns an asset path into a typed object. BindBattleData expands the
 * same KX_FIELDS_* lists that declare the members, so a field added to a list also gets its Lua
 * property. A load runs from LoadData, which handles exceptions and argument errors, to
 * LoadDataPushed, which picks the struct by the asset's type name, and on to Read, which fills it.
 */
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/Containers.h"
#include "src/battle/BattleComponents.h"
#include "src/battle/BattleData.h"
#include "platform/framework/MathTypes_lua.h"
#include "src/battle/Battle_lua.h"

#include <memory>

namespace kx::battle {

namespace {

// Relies on a local alias Bound at the place of expansion. With Bound = SO_UnitAttribute, F(int,
// hp, 0) becomes .Property("hp", &Bound::hp); the type and default are dropped.
#define KX_BIND_FIELD(type, name, init) .Property(#name, &Bound::name)

// A loaded data asset as its class; nil (with the reason logged) otherwise.
template <class T> std::shared_ptr<T> Read(const engine::DataAsset& asset) {
    std::string error;
    auto data = ReadBattleData<T>(asset, error);
    if (!data) engine::Debug::LogError(error);
    return data;
}

// Returns the number of Lua results pushed, or -1 for a bad argument, so that the Lua error is
// raised by the caller and not while this function's C++ objects are alive.
int LoadDataPushed(lua_State* L) {
    // Tests the exact type because lua_tostring would also accept a number and convert it.
    if (lua_type(L, 1) != LUA_TSTRING) return -1;
    const std::string path = lua_tostring(L, 1);
    const engine::DataAsset* asset = LoadDataAsset(path);
    if (!asset) {
        lua_pushnil(L);
        return 1;
    }
    const std::string& type = asset->typeName();
    // Generic because each Read<T> returns a different shared_ptr type; decltype(data) selects the
    // matching converter.
    auto push = [&](auto data) {
        lua::Converter<decltype(data)>::Push(L, data);
        return 1;
    };
    // The chain needs one line per loadable asset type: a type bound to Lua but absent here ends
    // at the error below.
    if (type == SO_SkillInfo::kTypeName) return push(Read<SO_SkillInfo>(*asset));
    if (type == SO_UnitAttribute::kTypeName) return push(Read<SO_UnitAttribute>(*asset));
    if (type == SO_SkillsData::kTypeName) return push(Read<SO_SkillsData>(*asset));
    if (type == SO_SkillBuffData::kTypeName) return push(Read<SO_SkillBuffData>(*asset));
    if (type == SO_SequenceSkillsData::kTypeName) return push(Read<SO_SequenceSkillsData>(*asset));
    if (type == SO_CheckPointData::kTypeName) return push(Read<SO_CheckPointData>(*asset));
    if (type == SO_FetterData::kTypeName) return push(Read<SO_FetterData>(*asset));
    if (type == SO_GuideConfigData::kTypeName) return push(Read<SO_GuideConfigData>(*asset));
    if (type == SO_MonsterFormation::kTypeName) return push(Read<SO_MonsterFormation>(*asset));
    engine::Debug::LogError("data asset " + path + " is a " + type + ", which is not battle data");
    lua_pushnil(L);
    return 1;
}

// BattleData.Load(path): the battle data asset at path as its class, nil when it cannot be had.
int LoadData(lua_State* L) {
    int pushed = -1;
    try {
        pushed = LoadDataPushed(L);
    } catch (const std::exception& e) {
        engine::Debug::LogError(std::string("BattleData.Load: ") + e.what());
        // Drops whatever was pushed before the throw, so the nil is the single result above the
        // argument.
        lua_settop(L, 1);
        lua_pushnil(L);
        return 1;
    }
    // luaL_error does not return and may leave by longjmp, skipping destructors. Here the path
    // string is already destroyed and only an int is left.
    if (pushed < 0) return luaL_error(L, "BattleData.Load: an asset path (text) expected");
    return pushed;
}

// Get<X>(id) → found, record (nil when absent).
template <class Asset, class Rec> auto Lookup(bool (Asset::*get)(int, const Rec*&) const) {
    return [get](const Asset& asset, int id) {
        const Rec* info = nullptr;
        const bool found = (asset.*get)(id, info);
        // Copies the record, since a pointer into the asset's vector would dangle once an addition
        // reallocates it. Changes to the copy do not reach the asset.
        return std::make_tuple(found, info ? std::make_shared<Rec>(*info) : nullptr);
    };
}

} // namespace

void BindBattleData(lua_State* L) {
// Binds just the event's own fields; those of AniEvent belong to the base class. CreateEvent
// differs from the plain constructor, which leaves aniEventType at ENone: for AniShakeEvent it
// sets ECameraShake and _shakeType 1.
#define KX_EVENT(Name)                                                                                       \
    {                                                                                                        \
        using Bound = Name;                                                                                  \
        lua::ClassBuilder<Bound, AniEvent>(L, #Name).Constructor<>().Static("CreateEvent", [] {              \
            return std::make_shared<Bound>(Bound::CreateEvent());                                            \
        }) KX_FIELDS_##Name(KX_BIND_FIELD);                                                                  \
    }
#define KX_RECORD(Name)                                                                                      \
    {                                                                                                        \
        using Bound = Name;                                                                                  \
        lua::ClassBuilder<Bound>(L, #Name).Constructor<>() KX_FIELDS_##Name(KX_BIND_FIELD);                  \
    }
    {
        using Bound = AniEvent;
        lua::ClassBuilder<Bound>(L, "AniEvent").Constructor<>() KX_FIELDS_AniEvent(KX_BIND_FIELD);
    }
    KX_EVENT(AniEffectEvent)
    KX_EVENT(AniProjectileEvent)
    KX_EVENT(AniDamageEvent)
    KX_EVENT(AniShakeEvent)
    KX_EVENT(CameraCtlrEvent)
    KX_EVENT(PlayAnimatorEvent)
    KX_EVENT(CommonEvent)
    KX_EVENT(AnimatorEndEvent)
    KX_RECORD(SO_SkillInfo)
    KX_RECORD(SO_UnitAttribute)
    KX_RECORD(SO_SkillsData)
    KX_RECORD(SO_SkillBuffData)
    KX_RECORD(SO_SequenceSkillsData)
    KX_RECORD(CheckPointInfo)
    KX_RECORD(FetterInfo)
    KX_RECORD(GuideConfigData)
    KX_RECORD(GuideInfo)
    KX_RECORD(MonsterFormation)
    KX_RECORD(MonsterFormations)
#define KX_KEYED(Name, Rec, recordsField, idsField, Get, AddName)                                            \
    lua::ClassBuilder<Name>(L, #Name)                                                                        \
        .Constructor<>()                                                                                     \
        .Property(#recordsField, &Name::recordsField)                                                        \
        .Property(#idsField, &Name::idsField)                                                                \
        .Method(#Get, Lookup<Name, Rec>(&Name::Get))                                                         \
        .Method(#AddName, [](Name& asset, int id, const Rec& info) { return asset.AddName(id, info); });
    KX_KEYED(SO_CheckPointData, CheckPointInfo, _checkPointInfos, _checkPointIDs, GetCheckPoint,
             AddCheckPointInfo)
    KX_KEYED(SO_FetterData, FetterInfo, _fetterInfos, _fetterIDs, GetFetterInfo, AddFetterInfos)
    KX_KEYED(SO_GuideConfigData, GuideInfo, _guideInfos, _guideIDs, GetGuideInfos, AddGuideInfos)
    KX_KEYED(SO_MonsterFormation, MonsterFormations, _monsterFormations, _formationIDs, GetMonsterFormations,
             AddMonsterFormations)
#undef KX_KEYED
#undef KX_RECORD
#undef KX_EVENT
    lua_newtable(L);
    // The function sits above the new table, hence index -2 below. Setting the field pops the
    // function and setting the global pops the table, leaving the stack balanced.
    lua_pushcfunction(L, &LoadData);
    lua_setfield(L, -2, "Load");
    lua_setglobal(L, "BattleData");
}

} // namespace kx::battle
