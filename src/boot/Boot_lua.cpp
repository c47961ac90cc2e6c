/*
 * Binds AppConst, then GameManager, into the Lua state it is given.
 */
#include "src/boot/Boot_lua.h"

namespace kx {

void BindBootLua(lua_State* L) {
    BindAppConst(L);
    BindGameManager(L);
}

} // namespace kx
