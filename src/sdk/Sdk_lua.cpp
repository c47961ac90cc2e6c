/*
 * Runs the class binders one after another on one Lua state, from Error to SDKCenter.
 */
#include "src/sdk/Sdk_lua.h"

#include "src/sdk/SdkLuaParts.h"

namespace kx {

void BindSdkLua(lua_State* L) {
    sdk_lua::BindError(L);
    sdk_lua::BindAccount(L);
    sdk_lua::BindServices(L);
    sdk_lua::BindDevice(L);
    sdk_lua::BindFileUtils(L);
    sdk_lua::BindBugReport(L);
    sdk_lua::BindSDKCenter(L);
}

} // namespace kx
