#pragma once

#include "platform/lua/Errors.h"
#include "platform/lua/LuaApi.h"
#include "platform/lua/LuaTypes.h"
#include "platform/lua/Numbers.h"

#include <concepts>
#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace kx::lua {

// How well a Lua value fits a C++ parameter. An overload set takes its first exact fit, else its
// first loose fit (a number with a fraction for an integer, a number for a string, a numeric
// string for a number).
enum class Match { No, Loose, Exact };

// Converter<T> moves values of T between C++ and the Lua stack:
//   static void Push(lua_State*, const T&);
//   static T Get(lua_State*, int idx);       // throws TypeError when the value does not convert
//   static Match Check(lua_State*, int idx); // used to pick an overload
// Specialise it to make a type of your own convertible. A class type without a specialisation
// is a bound class (see ClassBuilder); its primary template lives in Objects.h.
template <class T> struct Converter;

template <> struct Converter<bool> {
    static void Push(lua_State* L, bool value) { lua_pushboolean(L, value); }
    static bool Get(lua_State* L, int idx) {
        if (lua_type(L, idx) != LUA_TBOOLEAN) throw Expected("boolean", L, idx);
        return lua_toboolean(L, idx) != 0;
    }
    static Match Check(lua_State* L, int idx) {
        return lua_type(L, idx) == LUA_TBOOLEAN ? Match::Exact : Match::No;
    }
};

template <class T>
concept Integer = std::integral<T> && !std::same_as<T, bool>;

namespace detail {
// As luaL_checknumber: a number, or a string that converts to one, read with a single API call
// on the common path.
inline lua_Number ToNumber(lua_State* L, int idx) {
    const lua_Number number = lua_tonumber(L, idx);
    if (number == 0 && !lua_isnumber(L, idx)) throw Expected("number", L, idx);
    return number;
}
// Numbers fit exactly, numeric strings loosely.
inline Match CheckNumber(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TNUMBER) return Match::Exact;
    return lua_isnumber(L, idx) ? Match::Loose : Match::No;
}
} // namespace detail

// Integers travel as Lua numbers (64-bit ones too). A fraction is truncated towards zero, as
// Lua 5.1's lua_tointeger does; a value outside T's range is an error.
template <Integer T> struct Converter<T> {
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static T Get(lua_State* L, int idx) {
        const std::optional<T> value = detail::TruncateTo<T>(detail::ToNumber(L, idx));
        if (!value) throw TypeError("number out of range");
        return *value;
    }
    static Match Check(lua_State* L, int idx) {
        const Match match = detail::CheckNumber(L, idx);
        if (match == Match::No) return Match::No;
        const lua_Number number = lua_tonumber(L, idx);
        const std::optional<T> value = detail::TruncateTo<T>(number);
        if (!value) return Match::No;
        return static_cast<lua_Number>(*value) == number ? match : Match::Loose;
    }
};

template <std::floating_point T> struct Converter<T> {
    static void Push(lua_State* L, T value) { lua_pushnumber(L, static_cast<lua_Number>(value)); }
    static T Get(lua_State* L, int idx) {
        const lua_Number number = detail::ToNumber(L, idx);
        if constexpr (sizeof(T) < sizeof(lua_Number)) {
            // Narrowing a finite value beyond T's range is undefined; it saturates to infinity.
            constexpr lua_Number largest = std::numeric_limits<T>::max();
            if (number > largest) return std::numeric_limits<T>::infinity();
            if (number < -largest) return -std::numeric_limits<T>::infinity();
        }
        return static_cast<T>(number);
    }
    static Match Check(lua_State* L, int idx) { return detail::CheckNumber(L, idx); }
};

template <class T>
requires std::is_enum_v<T>
struct Converter<T> {
    using Underlying = std::underlying_type_t<T>;
    static void Push(lua_State* L, T value) {
        Converter<Underlying>::Push(L, static_cast<Underlying>(value));
    }
    static T Get(lua_State* L, int idx) { return static_cast<T>(Converter<Underlying>::Get(L, idx)); }
    static Match Check(lua_State* L, int idx) { return Converter<Underlying>::Check(L, idx); }
};

namespace detail {
// Strings accept numbers too (as luaL_checkstring does), as a loose fit.
inline Match CheckString(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
    case LUA_TSTRING:
        return Match::Exact;
    case LUA_TNUMBER:
        return Match::Loose;
    default:
        return Match::No;
    }
}
inline std::string_view ToStringView(lua_State* L, int idx) {
    size_t length = 0;
    const char* text = CheckString(L, idx) == Match::No ? nullptr : lua_tolstring(L, idx, &length);
    if (!text) throw Expected("string", L, idx);
    return {text, length};
}
} // namespace detail

// Strings are byte strings: embedded zeros survive both ways.
template <> struct Converter<std::string> {
    static void Push(lua_State* L, const std::string& value) {
        lua_pushlstring(L, value.data(), value.size());
    }
    static std::string Get(lua_State* L, int idx) { return std::string(detail::ToStringView(L, idx)); }
    static Match Check(lua_State* L, int idx) { return detail::CheckString(L, idx); }
};

// A view into the Lua string: valid while the value stays on the stack (a bound call's arguments do).
template <> struct Converter<std::string_view> {
    static void Push(lua_State* L, std::string_view value) { lua_pushlstring(L, value.data(), value.size()); }
    static std::string_view Get(lua_State* L, int idx) { return detail::ToStringView(L, idx); }
    static Match Check(lua_State* L, int idx) { return detail::CheckString(L, idx); }
};

template <> struct Converter<const char*> {
    static void Push(lua_State* L, const char* value) {
        if (value)
            lua_pushstring(L, value);
        else
            lua_pushnil(L);
    }
    static const char* Get(lua_State* L, int idx) { return detail::ToStringView(L, idx).data(); }
    static Match Check(lua_State* L, int idx) { return detail::CheckString(L, idx); }
};

template <> struct Converter<std::nullptr_t> {
    static void Push(lua_State* L, std::nullptr_t) { lua_pushnil(L); }
    static std::nullptr_t Get(lua_State* L, int idx) {
        if (!lua_isnoneornil(L, idx)) throw Expected("nil", L, idx);
        return nullptr;
    }
    static Match Check(lua_State* L, int idx) { return lua_isnoneornil(L, idx) ? Match::Exact : Match::No; }
};

// nil (or a missing trailing argument) ↔ nullopt.
template <class T> struct Converter<std::optional<T>> {
    static void Push(lua_State* L, const std::optional<T>& value) {
        if (value)
            Converter<T>::Push(L, *value);
        else
            lua_pushnil(L);
    }
    static std::optional<T> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return std::nullopt;
        return Converter<T>::Get(L, idx);
    }
    static Match Check(lua_State* L, int idx) {
        return lua_isnoneornil(L, idx) ? Match::Exact : Converter<T>::Check(L, idx);
    }
};

// Pushes any convertible value; string literals and char pointers go as strings.
template <class T> void Push(lua_State* L, const T& value) {
    using Value = std::decay_t<T>;
    if constexpr (std::is_same_v<Value, char*> || std::is_same_v<Value, const char*>)
        Converter<const char*>::Push(L, value);
    else
        Converter<Value>::Push(L, value);
}

// The Lua types of the values above.
namespace detail {
template <const char* kName> struct FixedType {
    static void Write(std::string& out) { out += kName; }
};
inline constexpr char kBoolean[] = "boolean";
inline constexpr char kInteger[] = "integer";
inline constexpr char kNumber[] = "number";
inline constexpr char kString[] = "string";
inline constexpr char kNil[] = "nil";
} // namespace detail

template <> struct LuaType<bool> : detail::FixedType<detail::kBoolean> {};
template <Integer T> struct LuaType<T> : detail::FixedType<detail::kInteger> {};
template <class T>
requires std::is_enum_v<T>
struct LuaType<T> : detail::FixedType<detail::kInteger> {
};
template <std::floating_point T> struct LuaType<T> : detail::FixedType<detail::kNumber> {};
template <> struct LuaType<std::string> : detail::FixedType<detail::kString> {};
template <> struct LuaType<std::string_view> : detail::FixedType<detail::kString> {};
template <> struct LuaType<const char*> : detail::FixedType<detail::kString> {};
template <> struct LuaType<std::nullptr_t> : detail::FixedType<detail::kNil> {};
template <class T> struct LuaType<std::optional<T>> {
    static void Write(std::string& out) { detail::WriteSuffixed(out, &LuaType<T>::Write, "?"); }
};

template <class T> constexpr bool kIsOptional = false;
template <class T> constexpr bool kIsOptional<std::optional<T>> = true;

} // namespace kx::lua
