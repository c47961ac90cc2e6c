#pragma once

// The types bound functions and properties have in Lua, recorded at compile time from the C++
// signatures being bound, for reference output (kxshell --lua-api). The notation is the Lua
// language server's: integer, number, string, boolean, nil, table, function, string[],
// table<string, integer>, integer?, fun(p1: integer): boolean, a bound class's Lua name, and any
// where the binding cannot tell. Recording costs static data only: a few pointers per member.

#include "platform/lua/ClassInfo.h"

#include <string>
#include <typeinfo>

namespace kx::lua {

template <class T> struct Converter;

// Appends a type to `out`. A function rather than a string, because a bound class's Lua name is
// only known once the class is registered.
using TypeWriter = void (*)(std::string& out);

// LuaType<T>::Write appends the Lua type of values of T. Specialise it beside a Converter of your
// own; without one a bound class writes its Lua name and anything else writes any.
template <class T> struct LuaType { static void Write(std::string& out); };

// One parameter of a bound function. `optional` marks a trailing parameter that may be left out
// (a std::optional); its type is then the one inside.
struct ParamType {
    TypeWriter type = nullptr;
    bool optional = false;
};

// One form of a bound function, as Lua calls it (a method's object is not among its parameters).
// A function that works the stack itself is `variadic`: its parameters and results are unknown.
struct OverloadTypes {
    const ParamType* params = nullptr;
    int paramCount = 0;
    const TypeWriter* results = nullptr;
    int resultCount = 0;
    bool variadic = false;
};

// Every form of a bound function, in the order an overload set tries them.
struct FunctionTypes {
    const OverloadTypes* overloads = nullptr;
    int count = 0;
};

// A property's type, and whether scripts may read and write it.
struct PropertyTypes {
    TypeWriter type = nullptr;
    bool readable = true;
    bool writable = true;
};

// The text of a type ("any" for a null writer).
std::string TypeText(TypeWriter type);
// "p1: integer, p2?: string" (or "...: any" for a variadic form).
std::string ParamsText(const OverloadTypes& form);
// "integer, string" for the results; empty without results ("any" for a variadic form).
std::string ResultsText(const OverloadTypes& form);
// "fun(p1: integer, p2?: string): boolean" as the language server writes a function type;
// `self`, when given, is written as a first parameter of that type.
std::string FunText(const OverloadTypes& form, const std::string& self = {});

namespace detail {
// A bound class's Lua name, or any while it is not registered (its name still the mangled one).
void WriteClassName(std::string& out, const ClassInfo& cls, const std::type_info& type);
// `inner` followed by `suffix` ("[]", "?"), parenthesised when inner is not a single name.
void WriteSuffixed(std::string& out, TypeWriter inner, const char* suffix);
} // namespace detail

template <class T> void LuaType<T>::Write(std::string& out) {
    if constexpr (requires { Converter<T>::kBoundClass; })
        detail::WriteClassName(out, ClassOf<T>(), typeid(T));
    else
        out += "any";
}

} // namespace kx::lua
