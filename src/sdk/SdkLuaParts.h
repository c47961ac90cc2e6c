#pragma once
// The SDK bridge's bindings, one per class file; BindSdkLua calls them in order.
#include "platform/lua/Lua.h"

#include <functional>
#include <utility>

namespace kx::sdk_lua {

void BindError(lua_State* L);
void BindAccount(lua_State* L);
void BindServices(lua_State* L);
void BindDevice(lua_State* L);
void BindFileUtils(lua_State* L);
void BindBugReport(lua_State* L);
void BindSDKCenter(lua_State* L);

// A script's function as a service handler. Unlike a plain callback, an error in it is thrown
// back to the service, which logs it as its warning; nil clears the handler.
template <class... A> std::function<void(A...)> Handler(lua::LuaFunction function) {
    if (!function) return {};
    return [function = std::move(function)](A... args) { function.Call<void>(args...); };
}

} // namespace kx::sdk_lua
