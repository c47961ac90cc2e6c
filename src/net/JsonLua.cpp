#include "src/net/JsonLua.h"

#include "platform/engine/Exceptions.h"
#include "platform/lua/StackGuard.h"

#include <stdexcept>

namespace kx {
namespace {

// Tables are created at their final size: the parsed document already knows every count.
void Push(lua_State* L, const rapidjson::Value& value, int depth) {
    KX_LUA_STACK_GUARD(L, 1);
    switch (value.GetType()) {
    case rapidjson::kNullType:
        lua_pushnil(L);
        return;
    case rapidjson::kFalseType:
        lua_pushboolean(L, 0);
        return;
    case rapidjson::kTrueType:
        lua_pushboolean(L, 1);
        return;
    case rapidjson::kNumberType:
        lua_pushnumber(L, value.GetDouble());
        return;
    case rapidjson::kStringType:
        lua_pushlstring(L, value.GetString(), value.GetStringLength());
        return;
    case rapidjson::kArrayType:
    case rapidjson::kObjectType:
        break;
    }
    if (depth >= MAX_JSON_DEPTH) throw FormatException("JSON nested too deeply for Lua");
    if (!lua_checkstack(L, 3)) throw std::runtime_error("Lua stack exhausted");
    if (value.IsArray()) {
        lua_createtable(L, static_cast<int>(value.Size()), 0);
        int index = 0;
        for (const auto& element : value.GetArray()) {
            Push(L, element, depth + 1);
            lua_rawseti(L, -2, ++index);
        }
        return;
    }
    lua_createtable(L, 0, static_cast<int>(value.MemberCount()));
    for (const auto& member : value.GetObject()) {
        lua_pushlstring(L, member.name.GetString(), member.name.GetStringLength());
        Push(L, member.value, depth + 1);
        lua_rawset(L, -3);
    }
}

using Allocator = rapidjson::Document::AllocatorType;

rapidjson::Value Read(lua_State* L, int idx, int depth, Allocator& allocator);

rapidjson::Value ReadTable(lua_State* L, int idx, int depth, Allocator& allocator) {
    if (depth >= MAX_JSON_DEPTH) throw ArgumentException("Lua table nested too deeply for JSON");
    if (!lua_checkstack(L, 4)) throw std::runtime_error("Lua stack exhausted");
    KX_LUA_STACK_GUARD(L);
    const size_t length = lua_objlen(L, idx);
    size_t entries = 0;
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        ++entries;
        lua_pop(L, 1);
    }
    if (length > 0 && entries == length) {
        rapidjson::Value array(rapidjson::kArrayType);
        for (size_t i = 1; i <= length; ++i) {
            lua_rawgeti(L, idx, static_cast<int>(i));
            array.PushBack(Read(L, lua_gettop(L), depth + 1, allocator), allocator);
            lua_pop(L, 1);
        }
        return array;
    }
    rapidjson::Value object(rapidjson::kObjectType);
    lua_pushnil(L);
    while (lua_next(L, idx)) {
        lua_pushvalue(L, -2); // tostring on a copy leaves the key intact for lua_next
        size_t keyLength = 0;
        const char* key = lua_tolstring(L, -1, &keyLength);
        rapidjson::Value name(key ? key : "", static_cast<rapidjson::SizeType>(key ? keyLength : 0),
                              allocator);
        lua_pop(L, 1);
        object.AddMember(name, Read(L, lua_gettop(L), depth + 1, allocator), allocator);
        lua_pop(L, 1);
    }
    return object;
}

rapidjson::Value Read(lua_State* L, int idx, int depth, Allocator& allocator) {
    switch (lua_type(L, idx)) {
    case LUA_TBOOLEAN:
        return rapidjson::Value(lua_toboolean(L, idx) != 0);
    case LUA_TNUMBER: {
        double number = lua_tonumber(L, idx);
        // Range first: converting a value outside it (or NaN) to an integer is undefined.
        if (number >= -9.2e18 && number <= 9.2e18 &&
            number == static_cast<double>(static_cast<int64_t>(number))) {
            return rapidjson::Value(static_cast<int64_t>(number));
        }
        return rapidjson::Value(number);
    }
    case LUA_TSTRING: {
        size_t length = 0;
        const char* text = lua_tolstring(L, idx, &length);
        return rapidjson::Value(text, static_cast<rapidjson::SizeType>(length), allocator);
    }
    case LUA_TTABLE:
        return ReadTable(L, idx, depth, allocator);
    default:
        return rapidjson::Value();
    }
}

} // namespace

JsonPtr ReadJson(lua_State* L, int idx) {
    KX_LUA_STACK_GUARD(L);
    idx = idx < 0 && idx > LUA_REGISTRYINDEX ? lua_gettop(L) + idx + 1 : idx;
    auto doc = std::make_shared<rapidjson::Document>();
    rapidjson::Value value = Read(L, idx, 0, doc->GetAllocator());
    static_cast<rapidjson::Value&>(*doc) = value;
    return doc;
}

void PushJson(lua_State* L, const rapidjson::Value& value) {
    lua::StackRollback rollback(L); // a document nested too deeply leaves nothing behind
    Push(L, value, 0);
}

} // namespace kx
