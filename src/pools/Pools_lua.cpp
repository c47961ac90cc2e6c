/*
 * Runs the three pool binders in turn on one Lua state.
 */
#include "src/pools/Pools_lua.h"

namespace kx {

void BindPoolsLua(lua_State* L) {
    BindGameObjectPool(L);
    BindObjectPoolManager(L);
    BindPrefabLoader(L);
}

} // namespace kx
