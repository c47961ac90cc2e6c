#include "tools/kxshell/LuaApi.h"

#include "src/boot/ShellModules.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/ClassInfo.h"
#include "platform/lua/LuaTypes.h"
#include "tools/kxshell/Options.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>

namespace kx::kxshell {

namespace {

using Kind = LuaApiMember::Kind;

// The type of a constant: a bound object is of its class.
std::string ValueType(lua_State* L, int idx) {
    switch (lua_type(L, idx)) {
    case LUA_TNUMBER:
        return "number";
    case LUA_TSTRING:
        return "string";
    case LUA_TBOOLEAN:
        return "boolean";
    case LUA_TTABLE:
        return "table";
    case LUA_TUSERDATA:
        if (const lua::ClassInfo* cls = lua::detail::ClassAt(L, idx)) return cls->name;
        [[fallthrough]];
    default:
        return "any";
    }
}

LuaApiForm FormOf(const lua::OverloadTypes& types) {
    LuaApiForm form;
    form.variadic = types.variadic;
    for (int i = 0; i < types.paramCount; ++i)
        form.params.push_back({"p" + std::to_string(i + 1), lua::TypeText(types.params[i].type),
                               types.params[i].optional});
    for (int i = 0; i < types.resultCount; ++i) form.results.push_back(lua::TypeText(types.results[i]));
    return form;
}

// The member whose value is on top of the stack.
LuaApiMember ReadMember(lua_State* L, const std::string& name, Kind kind) {
    LuaApiMember member{name, kind, "", false, {}};
    if (kind == Kind::Property || kind == Kind::StaticProperty) {
        member.type = "any";
        if (const lua::PropertyTypes* types = lua::PropertyTypesAt(L, -1)) {
            member.type = lua::TypeText(types->type);
            member.readable = types->readable;
            member.writable = types->writable;
        }
    } else if (kind == Kind::Function && lua_type(L, -1) != LUA_TFUNCTION) {
        member.kind = Kind::Constant;
        member.type = ValueType(L, -1);
    } else if (const lua::FunctionTypes* types = lua::FunctionTypesAt(L, -1)) {
        for (int i = 0; i < types->count; ++i) member.forms.push_back(FormOf(types->overloads[i]));
    } else {
        member.forms.push_back(LuaApiForm{{}, {}, true});
    }
    return member;
}

// The string-keyed members of the table on top of the stack, with what the binding recorded of them.
std::vector<LuaApiMember> MembersOf(lua_State* L, Kind kind) {
    std::vector<LuaApiMember> members;
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        if (lua_type(L, -2) == LUA_TSTRING) members.push_back(ReadMember(L, lua_tostring(L, -2), kind));
        lua_pop(L, 1);
    }
    std::sort(members.begin(), members.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return members;
}

// The value of table slot `slot` of the metatable on top, compared by identity with the base's.
bool SameInBase(lua_State* L, int meta, int baseMeta, int slot, const std::string& key) {
    if (baseMeta == 0) return false;
    lua_rawgeti(L, meta, slot);
    lua_getfield(L, -1, key.c_str());
    lua_rawgeti(L, baseMeta, slot);
    lua_getfield(L, -1, key.c_str());
    const bool same = !lua_isnil(L, -1) && lua_rawequal(L, -1, -3);
    lua_pop(L, 4);
    return same;
}

// Whether the table on top is a class metatable: its slots hold the member tables.
bool IsClassMetatable(lua_State* L) {
    for (int slot : {lua::detail::kMethodsSlot, lua::detail::kPropertiesSlot, lua::detail::kClassTableSlot,
                     lua::detail::kStaticPropertiesSlot}) {
        lua_rawgeti(L, -1, slot);
        const bool table = lua_istable(L, -1);
        lua_pop(L, 1);
        if (!table) return false;
    }
    return true;
}

bool IsMetaKey(const std::string& key) {
    return key.starts_with("__");
}

void ReadClass(lua_State* L, const lua::ClassInfo& info, std::vector<LuaApiClass>& out) {
    const int meta = lua_gettop(L);
    int baseMeta = 0;
    if (info.parent && lua::detail::PushMetatable(L, info.parent)) baseMeta = lua_gettop(L);
    LuaApiClass cls{info.name, info.parent ? info.parent->name : "", {}};
    const std::pair<int, Kind> slots[] = {{lua::detail::kMethodsSlot, Kind::Method},
                                          {lua::detail::kPropertiesSlot, Kind::Property},
                                          {lua::detail::kClassTableSlot, Kind::Function},
                                          {lua::detail::kStaticPropertiesSlot, Kind::StaticProperty}};
    for (const auto& [slot, kind] : slots) {
        lua_rawgeti(L, meta, slot);
        auto members = MembersOf(L, kind);
        lua_pop(L, 1);
        for (auto& member : members) {
            if (IsMetaKey(member.name)) continue;
            member.inherited = SameInBase(L, meta, baseMeta, slot, member.name);
            cls.members.push_back(std::move(member));
        }
    }
    std::stable_sort(cls.members.begin(), cls.members.end(),
                     [](const LuaApiMember& a, const LuaApiMember& b) { return a.kind < b.kind; });
    if (baseMeta) lua_pop(L, 1);
    out.push_back(std::move(cls));
}

} // namespace

LuaApiReference ReadLuaApi(lua_State* L) {
    const int top = lua_gettop(L);
    LuaApiReference api;
    std::set<std::string> classNames;
    // The class records are the registry's light-userdata keys (see platform/lua/ClassInfo.h).
    lua_pushnil(L);
    while (lua_next(L, LUA_REGISTRYINDEX)) {
        if (lua_type(L, -2) == LUA_TLIGHTUSERDATA && lua_istable(L, -1) && IsClassMetatable(L)) {
            const auto* info = static_cast<const lua::ClassInfo*>(lua_touserdata(L, -2));
            if (classNames.insert(info->name).second) ReadClass(L, *info, api.classes);
        }
        lua_pop(L, 1);
    }
    // Enumerations: global tables of numbers only that are no class.
    lua_pushnil(L);
    while (lua_next(L, LUA_GLOBALSINDEX)) {
        if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1) && !classNames.contains(lua_tostring(L, -2))) {
            LuaApiEnum e{lua_tostring(L, -2), {}};
            bool numbers = true;
            lua_pushnil(L);
            while (lua_next(L, -2)) {
                if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TNUMBER)
                    e.values.emplace_back(lua_tostring(L, -2), lua_tonumber(L, -1));
                else
                    numbers = false;
                lua_pop(L, 1);
            }
            if (numbers && !e.values.empty()) {
                std::sort(e.values.begin(), e.values.end(), [](const auto& a, const auto& b) {
                    return a.second != b.second ? a.second < b.second : a.first < b.first;
                });
                api.enums.push_back(std::move(e));
            }
        }
        lua_pop(L, 1);
    }
    lua_settop(L, top);
    std::sort(api.classes.begin(), api.classes.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    std::sort(api.enums.begin(), api.enums.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    return api;
}

namespace {

bool IsIdentifier(const std::string& name) {
    static const std::set<std::string> kKeywords = {"and",  "break", "do",     "else", "elseif", "end",
                                                    "false", "for",  "function", "if", "in",     "local",
                                                    "nil",  "not",   "or",     "repeat", "return", "then",
                                                    "true", "until", "while"};
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) || kKeywords.contains(name)) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

// `Table.key` or `Table["key"]`.
std::string Field(const std::string& table, const std::string& key) {
    return IsIdentifier(key) ? table + "." + key : table + "[\"" + key + "\"]";
}

std::string Number(double value) {
    return value == static_cast<double>(static_cast<long long>(value)) ? std::to_string(static_cast<long long>(value))
                                                                      : fmt::format("{}", value);
}

} // namespace

namespace {

// "(p1: integer, p2?: string): boolean" or "(...)".
std::string SignatureText(const LuaApiForm& form) {
    if (form.variadic) return "(...)";
    std::string text = "(";
    for (size_t i = 0; i < form.params.size(); ++i) {
        const auto& p = form.params[i];
        text += (i ? ", " : "") + p.name + (p.optional ? "?: " : ": ") + p.type;
    }
    text += ")";
    for (size_t i = 0; i < form.results.size(); ++i) text += (i ? ", " : ": ") + form.results[i];
    return text;
}

// "fun(self: Window, p1: string): boolean" for ---@overload.
std::string FunType(const LuaApiForm& form, const std::string& self) {
    std::string params = self.empty() ? "" : "self: " + self;
    if (form.variadic) return "fun(" + params + (params.empty() ? "" : ", ") + "...: any): any";
    for (const auto& p : form.params)
        params += (params.empty() ? "" : ", ") + p.name + (p.optional ? "?: " : ": ") + p.type;
    std::string results;
    for (const auto& r : form.results) results += (results.empty() ? ": " : ", ") + r;
    return "fun(" + params + ")" + results;
}

std::string Access(const LuaApiMember& m) {
    return !m.writable ? ", read-only" : !m.readable ? ", write-only" : "";
}

} // namespace

std::string LuaApiMarkdown(const LuaApiReference& api) {
    std::string md = "# Lua API\n\n"
                     "Every class and enumeration the scripts can reach, generated by `kxshell --lua-api markdown`\n"
                     "(do not edit; a test fails when it is out of date). `obj:Method(...)` and `obj.property` on\n"
                     "objects, `Class.Function(...)` (`Class.New(...)` constructs) and `Class.property` on the class.\n"
                     "Members taken over from the base class are listed with it.\n\n"
                     "Types are taken from the C++ signatures, in the Lua language server's notation (`integer`,\n"
                     "`number`, `string`, `boolean`, `table`, `function`, `string[]`, `table<K, V>`, `fun(...)`,\n"
                     "`T?` for a value that may be nil, a class by its name (objects and callbacks may be nil too),\n"
                     "`any` where the binding cannot tell). Parameter names are generic (`p1`, `p2`, ...); `p?` may\n"
                     "be left out; `(...)` takes and returns any values. An overloaded function has one line per\n"
                     "form, tried in that order.\n";
    const std::pair<Kind, const char*> sections[] = {{Kind::Function, "functions"},
                                                     {Kind::StaticProperty, "class properties"},
                                                     {Kind::Constant, "constants"},
                                                     {Kind::Method, "methods"},
                                                     {Kind::Property, "properties"}};
    md += "\n## Classes\n";
    for (const auto& cls : api.classes) {
        md += "\n### " + cls.name + "\n\n";
        if (!cls.base.empty()) md += "Base: `" + cls.base + "`\n\n";
        bool any = false;
        for (const auto& [kind, title] : sections) {
            std::string items;
            for (const auto& m : cls.members) {
                if (m.kind != kind || m.inherited) continue;
                if (kind == Kind::Constant) {
                    items += (items.empty() ? " " : ", ") + ("`" + m.name + "` (" + m.type + ")");
                } else if (kind == Kind::Method || kind == Kind::Function) {
                    for (const auto& form : m.forms)
                        items += "\n  - `" + std::string(kind == Kind::Method ? ":" : ".") + m.name +
                                 SignatureText(form) + "`";
                } else {
                    items += "\n  - `" + m.name + "`: " + m.type + Access(m);
                }
            }
            if (items.empty()) continue;
            md += std::string("- ") + title + ":" + items + "\n";
            any = true;
        }
        if (!any) md += "- (no members of its own)\n";
    }
    md += "\n## Enumerations\n";
    for (const auto& e : api.enums) {
        md += "\n### " + e.name + "\n\n";
        std::string values;
        for (const auto& [name, value] : e.values)
            values += (values.empty() ? "" : ", ") + ("`" + name + "` = " + Number(value));
        md += values + "\n";
    }
    return md;
}

std::string LuaApiAnnotations(const LuaApiReference& api) {
    std::string out = "---@meta\n"
                      "-- The shell's Lua API for the Lua language server, generated by `kxshell --lua-api annotations`.\n"
                      "-- Types come from the C++ signatures; parameter names are generic (p1, p2, ...).\n";
    for (const auto& cls : api.classes) {
        out += "\n---@class " + cls.name + (cls.base.empty() ? "" : " : " + cls.base) + "\n";
        for (const auto& m : cls.members) {
            if (m.inherited) continue;
            if (m.kind == Kind::Property || m.kind == Kind::StaticProperty || m.kind == Kind::Constant)
                out += "---@field " + m.name + " " + m.type + "\n";
        }
        out += cls.name + " = {}\n";
        for (const auto& m : cls.members) {
            if (m.inherited || (m.kind != Kind::Method && m.kind != Kind::Function) || m.forms.empty()) continue;
            const bool method = m.kind == Kind::Method;
            const LuaApiForm& first = m.forms.front();
            std::string params = method && !IsIdentifier(m.name) ? "self" : "";
            out += "\n";
            if (first.variadic) {
                out += "---@param ... any\n---@return any\n";
                params += params.empty() ? "..." : ", ...";
            } else {
                for (const auto& p : first.params) {
                    out += "---@param " + p.name + (p.optional ? "? " : " ") + p.type + "\n";
                    params += (params.empty() ? "" : ", ") + p.name;
                }
                for (const auto& r : first.results) out += "---@return " + r + "\n";
            }
            for (size_t i = 1; i < m.forms.size(); ++i)
                out += "---@overload " + FunType(m.forms[i], method ? cls.name : "") + "\n";
            if (IsIdentifier(m.name))
                out += "function " + cls.name + (method ? ":" : ".") + m.name + "(" + params + ") end\n";
            else
                out += Field(cls.name, m.name) + " = function(" + params + ") end\n";
        }
    }
    for (const auto& e : api.enums) {
        out += "\n---@enum " + e.name + "\n" + e.name + " = {\n";
        for (const auto& [name, value] : e.values)
            out += "    " + (IsIdentifier(name) ? name : "[\"" + name + "\"]") + " = " + Number(value) + ",\n";
        out += "}\n";
    }
    return out;
}

} // namespace kx::kxshell

namespace kx::kxshell {

int PrintLuaApi(const std::string& format, std::ostream& out, std::ostream& err) {
    engine::Debug::SetConsoleEcho(false); // only the reference goes to stdout
    engine::Engine::Reset();
    InstallShellModules(); // every shell module's classes; an application's module is not opened
    auto* host = framework::AppFacade::Instance().AddManager<framework::LuaManager>();
    if (!host || !host->state()) {
        err << "kxshell: the Lua host did not open\n";
        return kExitCannotStart;
    }
    const LuaApiReference api = ReadLuaApi(host->state());
    out << (format == "annotations" ? LuaApiAnnotations(api) : LuaApiMarkdown(api));
    engine::Engine::Reset();
    return 0;
}

} // namespace kx::kxshell
