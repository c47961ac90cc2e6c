#include "src/scriptbridge/Util_lua.h"

#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"
#include "platform/lua/StackGuard.h"
#include "src/scriptbridge/Util.h"

#include <cmath>
#include <tuple>

namespace kx {

namespace {

using engine::GameObject;
using engine::Ref;
using engine::Transform;

// Whole milliseconds go over as integers: at present-day instants (about 1.7e12 ms) a double
// multiplied out to nanoseconds is only 256 ns exact, which can cost the millisecond field one.
Util::TimePoint FromMilliseconds(double ms) {
    using namespace std::chrono;
    const double whole = std::floor(ms);
    return Util::TimePoint(milliseconds(static_cast<int64_t>(whole)) +
                           duration_cast<Util::TimePoint::duration>(duration<double, std::milli>(ms - whole)));
}

// (path) → the value at a dotted path of globals ("a.b.c"), each step honouring metatables; nil
// where a step is not a table. Run protected: a lookup may raise.
int WalkPath(lua_State* L) {
    size_t length = 0;
    const char* text = lua_tolstring(L, 1, &length);
    lua_pushvalue(L, LUA_GLOBALSINDEX);
    for (std::string_view rest(text, length);;) {
        const size_t dot = rest.find('.');
        const std::string part(rest.substr(0, dot));
        if (!lua_istable(L, -1)) {
            lua_pushnil(L);
            return 1;
        }
        lua_getfield(L, -1, part.c_str());
        if (dot == std::string_view::npos) return 1;
        rest.remove_prefix(dot + 1);
    }
}

// Pushes the value at `path`, or the error its lookup raised (then answers false).
bool PushPath(lua_State* L, const std::string& path) {
    KX_LUA_STACK_GUARD(L, 1);
    lua_pushcfunction(L, &WalkPath);
    lua_pushlstring(L, path.data(), path.size());
    return lua_pcall(L, 1, 1, 0) == 0;
}

// Util.CallMethod(module, func, ...): the function's results; nothing without a Lua host. An
// error in the function propagates to the calling script.
int CallMethod(lua_State* L) {
    const std::string module = lua::Converter<std::string>::Get(L, 1);
    const std::string func = lua::Converter<std::string>::Get(L, 2);
    if (!Util::LuaHost()) return 0;
    const int args = lua_gettop(L) - 2;
    const std::string path = module + "." + func;
    if (!PushPath(L, path)) return lua_error(L); // the lookup's own error, as raised
    if (!lua_isfunction(L, -1))
        return luaL_error(L, "attempt to call '%s' (a %s value)", path.c_str(), luaL_typename(L, -1));
    lua_insert(L, 3);
    const int base = 2;
    lua_call(L, args, LUA_MULTRET);
    return lua_gettop(L) - base;
}

} // namespace

void BindUtil(lua_State* L) {
    auto intFromNil = [](std::nullptr_t) { return 0; };
    auto intFromBool = [](bool b) { return b ? 1 : 0; };
    lua::ClassBuilder<Util>(L, "Util")
        .Static("Int",
                lua::Overloads([](double v) { return Util::Int(v); },
                               [](std::string_view s) { return Util::Int(s); }, intFromBool, intFromNil))
        .Static("Long",
                lua::Overloads([](double v) { return Util::Long(v); },
                               [](std::string_view s) { return Util::Long(s); }, intFromBool, intFromNil))
        .Static("Float",
                lua::Overloads([](double v) { return Util::Float(v); },
                               [](std::string_view s) { return Util::Float(s); },
                               [](bool b) { return b ? 1.0f : 0.0f; }, [](std::nullptr_t) { return 0.0f; }))
        // Whole numbers take the integer form, anything else the float form.
        .Static("Random", lua::Overloads([](int min, int max) { return Util::Random(min, max); },
                                         [](float min, float max) { return Util::Random(min, max); }))
        .Static("Uid", [](std::string_view s) { return Util::Uid(s); })
        .Static("GetTime", &Util::GetTime)
        // Times are milliseconds since 1970 (as GetTime gives); the second result is the new t2.
        .Static("DateDiff",
                [](double t1, double t2) {
                    Util::TimePoint second = FromMilliseconds(t2);
                    std::string diff = Util::DateDiff(FromMilliseconds(t1), second);
                    return std::tuple<std::string, double>(std::move(diff), t1);
                })
        .Static(
            "Child",
            lua::Overloads(
                [](GameObject* go, std::string_view path) { return Ref<GameObject>(Util::Child(go, path)); },
                [](Transform* t, std::string_view path) { return Ref<GameObject>(Util::Child(t, path)); }))
        .Static(
            "Peer",
            lua::Overloads(
                [](GameObject* go, std::string_view path) { return Ref<GameObject>(Util::Peer(go, path)); },
                [](Transform* t, std::string_view path) { return Ref<GameObject>(Util::Peer(t, path)); }))
        .Static("ClearChild", [](Transform* t) { Util::ClearChild(t); })
        .Static("md5", [](std::string_view s) { return Util::md5(s); })
        .Static("md5file", [](const std::string& path) { return Util::md5file(path); })
        .Static("GetFileText", [](const std::string& path) { return Util::GetFileText(path); })
        .Static("ClearMemory", &Util::ClearMemory)
        .Static("DataPath", &Util::DataPath)
        .Static("GetRelativePath", &Util::GetRelativePath)
        .Static("AppContentPath", &Util::AppContentPath)
        .Static("NetAvailable", &Util::NetAvailable)
        .Static("IsWifi", &Util::IsWifi)
        .Static("Log", [](std::string_view s) { Util::Log(s); })
        .Static("LogWarning", [](std::string_view s) { Util::LogWarning(s); })
        .Static("LogError", [](std::string_view s) { Util::LogError(s); })
        .Static("CheckEnvironment", &Util::CheckEnvironment)
        .Static("CheckRuntimeFile", &Util::CheckRuntimeFile)
        .Static("CallMethod", &CallMethod)
        .Static("GetLuaMethod", [](std::string_view module, std::string_view func) {
            return Util::GetLuaMethod(module, func);
        });
}

} // namespace kx
