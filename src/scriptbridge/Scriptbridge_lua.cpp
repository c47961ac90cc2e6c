/*
 * Forwards to BindUtil, so one call binds the script bridge.
 */
#include "src/scriptbridge/Scriptbridge_lua.h"

#include "src/scriptbridge/Util_lua.h"

namespace kx {

void BindScriptbridgeLua(lua_State* L) {
    BindUtil(L);
}

} // namespace kx
