#include "src/net/JsonLua.h"
#include "src/net/NetLua.h"
#include "src/net/clientZiviApp.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/Lua.h"

namespace kx::net_lua {
namespace {

// Script handlers raise their errors into the queue that runs them, which logs them.
clientZiviApp::NetPacketCall PacketCall(lua::LuaFunction f) {
    if (!f) return nullptr;
    return
        [f = std::move(f)](int32_t id, int32_t code, const JsonPtr& payload) { f.Call(id, code, payload); };
}

clientZiviApp::ConnectStateCall StateCall(lua::LuaFunction f) {
    if (!f) return nullptr;
    return [f = std::move(f)](bool connected) { f.Call(connected); };
}

// Compiles the helper that spreads a notice's arguments: pushes it, or the error message.
bool PushSpreadHelper(lua_State* L) {
    KX_LUA_STACK_GUARD(L, 1);
    return luaL_loadstring(L, "local f, id, args = ...; return f(id, unpack(args))") == 0;
}

// SetWindEventCall(f): f receives the notice id, then each text argument as its own parameter,
// spread by a small Lua helper made in f's state.
int SetWindEventCall(lua_State* L) {
    auto* app = lua::ToPointer<clientZiviApp>(L, 1, false);
    lua::LuaFunction f = lua::LuaFunction::At(L, 2);
    if (!f) {
        app->SetWindEventCall(nullptr);
        return 0;
    }
    if (!PushSpreadHelper(L)) return lua_error(L);
    lua::LuaFunction spread = lua::LuaFunction::At(L, -1);
    lua_pop(L, 1);
    app->SetWindEventCall(
        [f = std::move(f), spread = std::move(spread)](
            const std::string& id, const std::vector<std::string>& args) { spread.Call(f, id, args); });
    return 0;
}

// onWindEventToLua(id, ...) as the scripts call it.
int WindEvent(lua_State* L) {
    auto* app = lua::ToPointer<clientZiviApp>(L, 1, false);
    EventArgList args;
    {
        KX_LUA_STACK_GUARD(L);
        for (int i = 2; i <= lua_gettop(L); ++i) {
            if (lua_type(L, i) == LUA_TSTRING)
                args.emplace_back(std::string(lua_tostring(L, i)));
            else
                args.emplace_back(std::monostate{});
        }
    }
    app->onWindEventToLua(args);
    return 0;
}

} // namespace

void RegisterBridge(lua_State* L) {
    lua::ClassBuilder<ZiviMain, engine::Component>(L, "ZiviMain")
        .Method("initZiviClient", &ZiviMain::initZiviClient)
        .Method("Update", &ZiviMain::Update);

    lua::ClassBuilder<clientZiviApp, ZiviMain>(L, "clientZiviApp")
        // The bridge of the running scene.
        .StaticReadOnly("Instance",
                        [] { return engine::Ref<clientZiviApp>(engine::FindObjectOfType<clientZiviApp>()); })
        .Method(
            "SetNetPacketCall",
            [](clientZiviApp& app, lua::LuaFunction f) { app.SetNetPacketCall(PacketCall(std::move(f))); })
        .Method("RemoveNetPacketCall", &clientZiviApp::RemoveNetPacketCall)
        .Method(
            "SetConnectStateCall",
            [](clientZiviApp& app, lua::LuaFunction f) { app.SetConnectStateCall(StateCall(std::move(f))); })
        .Method("RemoveConnectStateCall", &clientZiviApp::RemoveConnectStateCall)
        .Method("SetWindEventCall", SetWindEventCall)
        .Method("RemoveWindEventCall", &clientZiviApp::RemoveWindEventCall)
        .Method("onResourceInitFinish", &clientZiviApp::onResourceInitFinish)
        .Method("onConnectStatus", &clientZiviApp::onConnectStatus)
        .Method("onEventBackFromServer", &clientZiviApp::onEventBackFromServer)
        .Method("fireServerEvent", &clientZiviApp::fireServerEvent)
        .Method("onWindEventToLua", WindEvent);
}

} // namespace kx::net_lua
