/*
 * Binds the content package's script types, operations before loadables.
 */
#include "src/content/Content_lua.h"

namespace kx {

void BindContentLua(lua_State* L) {
    BindOperation(L);
    BindLoadable(L);
    BindSkiffInfo(L);
}

} // namespace kx
