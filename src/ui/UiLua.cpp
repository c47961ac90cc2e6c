/*
 * Registers the package registry and the image loader with a Lua state.
 */
#include "src/ui/Ui_lua.h"

#include "src/ui/UiLua.h"

namespace kx {

void BindUiLua(lua_State* L) {
    ui_lua::BindExUIPackage(L);
    ui_lua::BindExLoader(L);
}

} // namespace kx
