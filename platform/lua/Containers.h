/*
 * Copies byte strings, vectors and maps between C++ and Lua, handing each element to the Converter
 * of its own type. Push fills a new table and Get reads one with raw access, so no metamethods
 * run. An element that does not convert throws a TypeError that gains its place at each level of
 * nesting. Check looks only at the outer Lua type, so a table can be an exact match and still fail
 * in Get.
 */
#pragma once

#include "platform/lua/Converter.h"

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx::lua {

// Raw bytes: a Lua string, embedded zeros included.
using ByteString = std::vector<uint8_t>;

namespace detail {

// Reads an element; a bad one says where it sits (`where` is only called then).
template <class T, class Where> T GetElement(lua_State* L, int idx, Where where) {
    try {
        return Converter<T>::Get(L, idx);
    } catch (const TypeError& e) {
        // Nested containers append from the inside out: "number expected, got boolean at index 2
        // at index 1" is item 2 of the first inner vector. The result is a plain TypeError,
        // whatever subclass was caught.
        throw TypeError(std::string(e.what()) + " at " + where());
    }
}

// "key <text>" for a key copy at idx.
inline std::string KeyText(lua_State* L, int idx) {
    const int type = lua_type(L, idx);
    // lua_tostring turns a number into a string in place, so idx must hold a copy of the key.
    if (type == LUA_TSTRING || type == LUA_TNUMBER) return "key " + std::string(lua_tostring(L, idx));
    return "a " + TypeNameAt(L, idx) + " key";
}

inline void RequireTable(lua_State* L, int idx) {
    if (!lua_istable(L, idx)) throw Expected("table", L, idx);
}

inline Match CheckTable(lua_State* L, int idx) {
    return lua_istable(L, idx) ? Match::Exact : Match::No;
}

template <class Map> struct MapConverter {
    using Key = typename Map::key_type;
    using Value = typename Map::mapped_type;

    static void Push(lua_State* L, const Map& map) {
        lua_createtable(L, 0, static_cast<int>(map.size()));
        for (const auto& [key, value] : map) {
            Converter<Key>::Push(L, key);
            Converter<Value>::Push(L, value);
            lua_rawset(L, -3);
        }
    }
    static Map Get(lua_State* L, int idx) {
        // The pushes below would shift what a negative index refers to.
        idx = AbsIndex(L, idx);
        RequireTable(L, idx);
        Map map;
        lua_pushnil(L);
        while (lua_next(L, idx)) {
            // Convert a copy of the key: turning a number key into a string in place would
            // derail lua_next.
            lua_pushvalue(L, -2);
            const auto where = [L] { return KeyText(L, -1); };
            Key key = GetElement<Key>(L, -1, where);
            // The stack holds key, value, key copy, so -2 is the value and `where` still finds the
            // copy on top. Different Lua keys can become one C++ key, as 1 and "1" do for
            // std::string; the one visited last wins.
            map.insert_or_assign(std::move(key), GetElement<Value>(L, -2, where));
            // Drops the copy and the value but leaves the original key, which lua_next needs to go
            // on.
            lua_pop(L, 2);
        }
        return map;
    }
    static Match Check(lua_State* L, int idx) { return CheckTable(L, idx); }
};

} // namespace detail

// As a full specialisation this is chosen over the std::vector<T> one below, so bytes never become
// a table.
template <> struct Converter<ByteString> {
    static void Push(lua_State* L, const ByteString& bytes) {
        lua_pushlstring(L, reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    static ByteString Get(lua_State* L, int idx) {
        const std::string_view text = detail::ToStringView(L, idx);
        return ByteString(text.begin(), text.end());
    }
    static Match Check(lua_State* L, int idx) {
        // Stricter than Get, which also takes a number as its text: 12 gives the two bytes of
        // "12".
        return lua_type(L, idx) == LUA_TSTRING ? Match::Exact : Match::No;
    }
};

// std::vector ↔ a sequence 1..n.
template <class T> struct Converter<std::vector<T>> {
    static void Push(lua_State* L, const std::vector<T>& values) {
        lua_createtable(L, static_cast<int>(values.size()), 0);
        for (size_t i = 0; i < values.size(); ++i) {
            Converter<T>::Push(L, values[i]);
            lua_rawseti(L, -2, static_cast<int>(i + 1));
        }
    }
    static std::vector<T> Get(lua_State* L, int idx) {
        idx = AbsIndex(L, idx);
        detail::RequireTable(L, idx);
        // The raw length: __len is not consulted, and with nil holes Lua may report any border. A
        // nil inside the range goes to Converter<T>, which accepts it for std::optional and throws
        // for a number.
        const int count = static_cast<int>(lua_objlen(L, idx));
        std::vector<T> values;
        values.reserve(count);
        for (int i = 1; i <= count; ++i) {
            lua_rawgeti(L, idx, i);
            values.push_back(detail::GetElement<T>(L, -1, [i] { return "index " + std::to_string(i); }));
            lua_pop(L, 1);
        }
        return values;
    }
    static Match Check(lua_State* L, int idx) { return detail::CheckTable(L, idx); }
};

template <class K, class V, class C, class A>
struct Converter<std::map<K, V, C, A>> : detail::MapConverter<std::map<K, V, C, A>> {};

template <class K, class V, class H, class E, class A>
struct Converter<std::unordered_map<K, V, H, E, A>>
    : detail::MapConverter<std::unordered_map<K, V, H, E, A>> {};

template <> struct LuaType<ByteString> : detail::FixedType<detail::kString> {};
template <class T> struct LuaType<std::vector<T>> {
    static void Write(std::string& out) { detail::WriteSuffixed(out, &LuaType<T>::Write, "[]"); }
};
namespace detail {
template <class K, class V> struct MapType {
    // A std::map<std::string, int> is written as "table<string, integer>".
    static void Write(std::string& out) {
        out += "table<";
        LuaType<K>::Write(out);
        out += ", ";
        LuaType<V>::Write(out);
        out += ">";
    }
};
} // namespace detail
template <class K, class V, class C, class A> struct LuaType<std::map<K, V, C, A>> : detail::MapType<K, V> {};
template <class K, class V, class H, class E, class A>
struct LuaType<std::unordered_map<K, V, H, E, A>> : detail::MapType<K, V> {};

} // namespace kx::lua
