#pragma once
// The Lua API the scripts can reach, read from a Lua state the host has opened: every bound
// class (its Lua name and base from the binding toolkit's class records, its members from the
// class's tables in that state) and every enumeration (a global table of numbers). Written as
// Markdown (docs/lua-api.md) or as annotation stubs for the Lua language server
// (---@class / ---@field / ---@param / ---@return / ---@overload), so editors complete the shell's
// classes. Parameter and result types come from the binding toolkit's records (LuaTypes.h).
#include "platform/lua/LuaApi.h"

#include <ostream>
#include <string>
#include <vector>

namespace kx::kxshell {

// One form of a function or method as Lua calls it (a method's object not counted). Parameter
// names are generic (p1, p2, ...): the bindings record types only. A form whose types are not
// recorded (a function that works the stack itself, or one not bound by a class builder) is
// `variadic`: (...) → any.
struct LuaApiParam {
    std::string name;
    std::string type;
    bool optional = false; // may be left out
};
struct LuaApiForm {
    std::vector<LuaApiParam> params;
    std::vector<std::string> results;
    bool variadic = false;
};

struct LuaApiMember {
    enum class Kind { Method, Property, Function, StaticProperty, Constant };
    std::string name;
    Kind kind;
    std::string type; // a constant's or property's Lua type ("number", "string[]", "Window", "any")
    bool inherited = false; // taken over from the base class
    std::vector<LuaApiForm> forms; // a function's or method's, one per overload
    bool readable = true;          // a property's access
    bool writable = true;
};

struct LuaApiClass {
    std::string name;
    std::string base; // empty without a bound base
    std::vector<LuaApiMember> members; // by kind, then by name
};

struct LuaApiEnum {
    std::string name;
    std::vector<std::pair<std::string, double>> values; // by value, then by name
};

struct LuaApiReference {
    std::vector<LuaApiClass> classes; // by name
    std::vector<LuaApiEnum> enums;    // by name
};

LuaApiReference ReadLuaApi(lua_State* L);
std::string LuaApiMarkdown(const LuaApiReference& api);
std::string LuaApiAnnotations(const LuaApiReference& api);

// kxshell --lua-api FORMAT: opens the Lua host as the game does and prints its API as
// "markdown" or "annotations". Returns the exit status.
int PrintLuaApi(const std::string& format, std::ostream& out, std::ostream& err);

} // namespace kx::kxshell
