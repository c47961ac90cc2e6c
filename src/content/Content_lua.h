#pragma once

#include "platform/lua/LuaApi.h"

namespace kx {

// The content package as the scripts see it: `Operation`, `Loadable`, `SkiffInfo` and the
// enumerations `OperationStatus` and `LoadableStatus`. Bind it before any class derived
// from Operation or Loadable.
void BindContentLua(lua_State* L);

// The parts of BindContentLua.
void BindOperation(lua_State* L); // with OperationStatus
void BindLoadable(lua_State* L);  // with LoadableStatus
void BindSkiffInfo(lua_State* L);

} // namespace kx
