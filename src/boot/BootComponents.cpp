/*
 * Makes the boot's component types known to the engine by name and queues its two load-time hooks.
 */
#include "src/boot/BootComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/RunAtLoad.h"
#include "src/boot/AppView.h"
#include "src/boot/BootHooks.h"
#include "src/boot/GameManager.h"
#include "src/boot/Main.h"
#include "src/boot/Startup.h"

namespace kx {

void RegisterBootComponents() {
    engine::ComponentRegistry::Register<Main>("Main");
    engine::ComponentRegistry::Register<Startup>("Startup");
    engine::ComponentRegistry::Register<GameManager>("GameManager");
    engine::ComponentRegistry::Register<AppView>("AppView");
    // Hooks run in the order they are registered, so the content settings are in place before the
    // links to other modules are made.
    engine::RunAtLoad::Register(&ApplyContentSettings);
    engine::RunAtLoad::Register(&InstallBootHooks);
}

} // namespace kx
