#pragma once
#include "platform/lua/LuaApi.h"

namespace kx::framework {

// `AppFacade.GetManager(name)`: the manager as its bound class (as `Component` when its own class
// is not bound), nil when there is none. Commands: `RegisterCommand(name, fn)` (fn receives the
// message name, its body and its type; nil removes), `RemoveCommand(name)`, `HasCommand(name)`,
// `SendMessageCommand(name[, body[, type]])` (false when no command has that name).
void BindAppFacade(lua_State* L);

} // namespace kx::framework
