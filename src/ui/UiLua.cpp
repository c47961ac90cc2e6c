#include "src/ui/UiLua.h"

namespace kx {

void BindUi(lua_State* L) {
    ui_lua::BindExUIPackage(L);
    ui_lua::BindExLoader(L);
}

} // namespace kx
