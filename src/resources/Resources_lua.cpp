#include "src/content/Content_lua.h"
#include "src/resources/AssetObjects_lua.h"
#include "src/resources/Asset_lua.h"
#include "src/resources/InstantiateObject_lua.h"
#include "src/resources/ResourceHooks.h"
#include "src/resources/ResourceMgrEx_lua.h"

namespace kx {

void BindResources(lua_State* L) {
    BindAssetObjects(L);
    BindContent(L);
    BindAsset(L);
    BindInstantiateObject(L);
    BindResourceMgrEx(L);
}

} // namespace kx
