#include "src/net/Net_lua.h"

#include "src/net/NetLua.h"

namespace kx {

void BindNetLua(lua_State* L) {
    net_lua::RegisterHttp(L);
    net_lua::RegisterZiviClient(L);
    net_lua::RegisterUrlManager(L);
    net_lua::RegisterBridge(L);
}

} // namespace kx
