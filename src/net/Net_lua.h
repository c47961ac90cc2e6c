#pragma once
// The network classes for Lua scripts: ZiviClient, ZiviMain, clientZiviApp, HttpData,
// HTTPRequest, HTTPResponse, UrlManager. The engine's Component (bound by the Lua host) is their
// base.
#include "platform/lua/LuaApi.h"

namespace kx {

void BindNetLua(lua_State* L);

} // namespace kx
