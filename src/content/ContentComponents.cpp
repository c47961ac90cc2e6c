/*
 * Registers the Updater type and its creation hook, which must happen before the engine runs its
 * load-time functions.
 */
#include "src/content/ContentComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/RunAtLoad.h"
#include "src/content/Updater.h"

namespace kx {

void RegisterContentComponents() {
    engine::ComponentRegistry::Register<Updater>("Updater");
    engine::RunAtLoad::Register(&Updater::EnsureCreated);
}

} // namespace kx
