#include "platform/framework/LuaManager.h"
#include "platform/kelp/KelpLua.h"
#include "src/net/NetLua.h"
#include "src/resources/AssetObjects_lua.h"
#include "src/sdk/Sdk_lua.h"
#include "src/ui/UiLua.h"

namespace kx {

namespace {

// The modules that leave their registration to the application, in the order their classes
// build on each other: the toolkit and the engine's asset classes before the UI classes.
void BindShellModules(lua_State* L) {
    kelp::RegisterLua(L);
    BindAssetObjects(L);
    RegisterNetLua(L);
    BindSdkLua(L);
    BindUi(L);
}

[[maybe_unused]] const bool kBound = framework::LuaManager::AddBinder(&BindShellModules);

} // namespace

} // namespace kx
