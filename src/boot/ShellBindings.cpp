#include "platform/framework/LuaManager.h"
#include "platform/kelp/KelpLua.h"
#include "src/battle/Battle_lua.h"
#include "src/net/NetLua.h"
#include "src/pools/Pools_lua.h"
#include "src/resources/AssetObjects_lua.h"
#include "src/resources/Resources_lua.h"
#include "src/ui/UiLua.h"

namespace kx {

namespace {

// The modules that leave their registration to the application, in the order their classes
// build on each other: the toolkit and the engine's asset classes before the UI classes.
void BindShellModules(lua_State* L) {
    kelp::RegisterLua(L);
    BindAssetObjects(L);
    BindResourcesLua(L);
    BindPoolsLua(L);
    battle::BindBattleLua(L);
    RegisterNetLua(L);
    BindUi(L);
}

[[maybe_unused]] const bool kBound = framework::LuaManager::AddBinder(&BindShellModules);

} // namespace

} // namespace kx
