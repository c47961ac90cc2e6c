/*
 * Runs the framework's binders on one Lua state: engine types, then assets, then the facade.
 */
#include "platform/framework/Framework_lua.h"

#include "platform/framework/AppFacade_lua.h"
#include "platform/framework/EngineAssets_lua.h"
#include "platform/framework/EngineTypes_lua.h"

namespace kx::framework {

void BindFrameworkLua(lua_State* L) {
    BindEngineTypes(L);
    BindEngineAssets(L);
    BindAppFacade(L);
}

} // namespace kx::framework
