/*
 * Keeps the ordered module list and drives registration and Lua binding from it. The fixed table
 * seeds a growing list, to which AddApplicationModule appends. Components are registered once per
 * entry, tracked by a counter, while the Lua classes are bound again for each state the host
 * opens.
 */
#include "src/boot/ShellModules.h"

#include "platform/engine/MainThread.h"
#include "platform/audio/AudioComponents.h"
#include "platform/framework/FrameworkComponents.h"
#include "platform/framework/LuaManager.h"
#include "platform/kelp/KelpComponents.h"
#include "platform/kelp/Kelp_lua.h"
#include "src/boot/BootComponents.h"
#include "src/boot/Boot_lua.h"
#include "src/content/ContentComponents.h"
#include "src/content/Content_lua.h"
#include "src/net/NetComponents.h"
#include "src/net/Net_lua.h"
#include "src/pools/PoolsComponents.h"
#include "src/pools/Pools_lua.h"
#include "src/resources/ResourcesComponents.h"
#include "src/resources/Resources_lua.h"
#include "src/scenes/ScenesComponents.h"
#include "src/scenes/Scenes_lua.h"
#include "src/scriptbridge/Scriptbridge_lua.h"
#include "src/sdk/SdkComponents.h"
#include "src/sdk/Sdk_lua.h"
#include "src/services/ServicesComponents.h"
#include "src/services/Services_lua.h"
#include "src/ui/Ui_lua.h"
#include "src/ui/startup/StartupComponents.h"

#include <vector>

namespace kx {

namespace {

// The order is a dependency order, and both passes follow it. A null entry means the module has
// nothing to do in that pass.
constexpr ShellModule kShellModules[] = {
    {"Framework", &framework::RegisterFrameworkComponents, nullptr},
    {"Kelp", &kelp::RegisterKelpComponents, &kelp::BindKelpLua},
    {"Audio", &audio::RegisterAudioComponents, nullptr},
    {"Content", &RegisterContentComponents, &BindContentLua},
    {"Scriptbridge", nullptr, &BindScriptbridgeLua},
    {"Resources", &RegisterResourcesComponents, &BindResourcesLua},
    {"Pools", &RegisterPoolsComponents, &BindPoolsLua},
    {"Services", &RegisterServicesComponents, &BindServicesLua},
    {"Net", &RegisterNetComponents, &BindNetLua},
    {"Ui", nullptr, &BindUiLua},
    {"Scenes", &RegisterScenesComponents, &BindScenesLua},
    {"Startup", &RegisterStartupComponents, nullptr},
    {"Sdk", &RegisterSdkComponents, &BindSdkLua},
    {"Boot", &RegisterBootComponents, &BindBootLua},
};

// The list starts as a copy of the table, so application modules land after the shell's. Entries
// must not be removed or reordered, since registered counts from the front.
struct Installed {
    std::vector<ShellModule> all{std::begin(kShellModules), std::end(kShellModules)};
    std::size_t registered = 0; // all[0, registered) have registered their components
    bool installed = false;
};

// Created on first use and deliberately not deleted, so it stays usable while other statics are
// being destroyed at exit.
Installed& State() {
    static Installed* state = new Installed();
    return *state;
}

void RegisterPending() {
    Installed& s = State();
    while (s.registered < s.all.size()) {
        // The counter moves on before the call, so a nested pass would continue with the next
        // entry and not register this one twice. The size is read again on each turn, so modules
        // added meanwhile are picked up.
        const ShellModule& module = s.all[s.registered++];
        if (module.registerComponents) module.registerComponents();
    }
}

} // namespace

std::span<const ShellModule> ShellModules() {
    return kShellModules;
}

// The span points into the growing list. Adding a module can move the storage, so fetch it again
// afterwards; the span from ShellModules stays valid.
std::span<const ShellModule> AllModules() {
    return State().all;
}

void AddApplicationModule(const ShellModule& module) {
    KX_ASSERT_MAIN_THREAD();
    Installed& s = State();
    s.all.push_back(module);
    // Before installation the module just waits in the list, and InstallShellModules registers it
    // after the shell's own.
    if (s.installed) RegisterPending();
}

void InstallShellModules() {
    KX_ASSERT_MAIN_THREAD();
    Installed& s = State();
    // Runs ahead of the installed test so that a repeated call still registers late additions,
    // while the binder is set just once.
    RegisterPending();
    if (s.installed) return;
    s.installed = true;
    framework::LuaManager::SetBinder(&BindAllModules);
}

void BindAllModules(lua_State* L) {
    // By index: a binder may not add modules, but the list must not be walked while it grows.
    const std::vector<ShellModule>& all = State().all;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i].bindLua) all[i].bindLua(L);
}

} // namespace kx
