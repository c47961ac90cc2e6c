/*
 * Runs the four resource binders on one Lua state, with the handle types first and the managers
 * that return them afterwards.
 */
#include "src/resources/Resources_lua.h"

#include "src/resources/Asset_lua.h"
#include "src/resources/InstantiateObject_lua.h"
#include "src/resources/ResourceManager_lua.h"
#include "src/resources/ResourceMgrEx_lua.h"

namespace kx {

void BindResourcesLua(lua_State* L) {
    BindAsset(L);
    BindInstantiateObject(L);
    BindResourceMgrEx(L);
    BindResourceManager(L);
}

} // namespace kx
