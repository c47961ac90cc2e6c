#include "platform/audio/AudioComponents.h"
#include "platform/framework/LuaManager.h"
#include "platform/kelp/KelpLua.h"
#include "src/net/NetLua.h"
#include "src/resources/AssetObjects_lua.h"
#include "src/services/ServicesComponents.h"
#include "src/services/Services_lua.h"
#include "src/ui/UiLua.h"

namespace kx {

namespace {

// The modules that leave their registration to the application, in the order their classes
// build on each other: the toolkit and the engine's asset classes before the UI classes.
void BindShellModules(lua_State* L) {
    kelp::RegisterLua(L);
    BindAssetObjects(L);
    RegisterNetLua(L);
    BindUi(L);
    BindServicesLua(L);
}

[[maybe_unused]] const bool kBound = framework::LuaManager::AddBinder(&BindShellModules);

// Component types of the modules that register them through an entry function.
[[maybe_unused]] const bool kComponents =
    (audio::RegisterAudioComponents(), RegisterServicesComponents(), true);

} // namespace

} // namespace kx
