/*
 * Exposes the preload record and the battle object manager to Lua. A script constructs a record,
 * fills it and hands it to AddBattlePreloadData, then asks the manager for objects and returns
 * them. Most manager methods are bound directly; lambdas stand in where a handle must be
 * unwrapped, an overload chosen or a value computed.
 */
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"
#include "src/battle/BattleObjectManager.h"
#include "src/battle/Battle_lua.h"

namespace kx::battle {

using engine::GameObject;
using engine::Ref;
using Info = BattlePrefabResInfo;
using M = BattleObjectManager;

void BindBattleObjects(lua_State* L) {
    // The underscored names and the plain ones reach the same fields, so a write through _count is
    // seen through Count. _countFlag has only the direct form.
    lua::ClassBuilder<Info>(L, "BattlePrefabResInfo")
        .Constructor<>()
        .Property("_modeName", &Info::_modeName)
        .Property("_modePath", &Info::_modePath)
        .Property("_count", &Info::_count)
        .Property("_maxCount", &Info::_maxCount)
        .Property("_countFlag", &Info::_countFlag)
        .Property("ModeName", &Info::ModeName, &Info::SetModeName)
        .Property("ModePath", &Info::ModePath, &Info::SetModePath)
        .Property("Count", &Info::Count, &Info::SetCount)
        .Property("MaxCount", &Info::MaxCount, &Info::SetMaxCount);

    // No constructor is registered, so scripts work with an existing manager. The loading count is
    // read-only to them, as the C++ side keeps it in step with the pools.
    lua::ClassBuilder<M, engine::Component>(L, "BattleObjectManager")
        .ReadOnly("_loadingCount", [](const M& m) { return m._loadingCount; })
        .ReadOnly("objectPoolManager", [](const M& m) { return m.objectPoolManager; })
        .Method("AddBattlePreloadData",
                [](M& m, std::shared_ptr<Info> info) { m.AddBattlePreloadData(info); })
        .Method("CreateAllBattlePool", &M::CreateAllBattlePool)
        .Method("CreateBattlePool", &M::CreateBattlePool)
        .Method("BattlePoolIsCompleted", &M::BattlePoolIsCompleted)
        .Method("GetBattlePoolObject",
                [](M& m, lua::LuaFunction callFunc, const std::string& poolName, const std::string& path,
                   int initSize, float checkTime) {
                    // GetBattlePoolObject is overloaded; the LuaFunction argument selects the form
                    // that disposes the function after its call.
                    m.GetBattlePoolObject(std::move(callFunc), poolName, path, initSize, checkTime);
                })
        .Method("ReturnBattleObjectToPool",
                [](M& m, const std::string& poolName, Ref<GameObject> obj, bool isNormalize) {
                    // Get turns the handle into a plain pointer, which may be null; ClearAllChild
                    // and SetSkeletonSkin below return early on that.
                    return m.ReturnBattleObjectToPool(poolName, obj.Get(), isNormalize);
                })
        .Method("DestroyBattleObjectToPool", &M::DestroyBattleObjectToPool)
        .Method("ReturnBattlePoolActiveGO", &M::ReturnBattlePoolActiveGO)
        .Method("DestroyAllBattleObjectToPool", &M::DestroyAllBattleObjectToPool)
        .Method("ClearAllChild", [](M& m, Ref<GameObject> go) { m.ClearAllChild(go.Get()); })
        .Method("SetSkeletonSkin", [](M& m, Ref<GameObject> obj,
                                      const std::string& skin) { m.SetSkeletonSkin(obj.Get(), skin); })
        .Method("CheckSkillLuaExists", &M::CheckSkillLuaExists)
        .Method("PoolCount", [](M& m) {
            // Counts the records, including those added by GetBattlePoolObject, and gives 0
            // without a map.
            return m.m_PrefabResInfoDic ? static_cast<int>(m.m_PrefabResInfoDic->size()) : 0;
        });
}

} // namespace kx::battle
