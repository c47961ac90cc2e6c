/*
 * Gives Lua the screen dump and simulated input as static functions, so a script needs no UIDump
 * or UIInput object.
 */
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/UIDump.h"
#include "platform/kelp/UIInput.h"

namespace kx::kelp::lua_bindings {

void RegisterPresentation(lua_State* L) {
    lua::ClassBuilder<UIDump>(L, "UIDump").Static("Text", &UIDump::Text).Static("Json", &UIDump::Json);
    lua::ClassBuilder<UIInput>(L, "UIInput").Static("Click", &UIInput::Click).Static("Find", &UIInput::Find);
}

} // namespace kx::kelp::lua_bindings
