#pragma once

#include "src/net/HTTPRequest.h"

#include "platform/lua/Handles.h"

struct lua_State;

namespace kx {} // namespace kx

// The parts of BindNetLua (Net_lua.h).
namespace kx::net_lua {

void RegisterZiviClient(lua_State* L);
void RegisterHttp(lua_State* L);
void RegisterUrlManager(lua_State* L);
void RegisterBridge(lua_State* L);

// A script's request completion: an error in it goes to the state's error hook.
HTTPRequest::DoneCall DoneCallback(lua::LuaFunction callback);

} // namespace kx::net_lua
