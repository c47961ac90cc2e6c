/*
 * Enters the two start-up screens in the engine's component registry, each under a string equal to
 * its class name.
 */
#include "src/ui/startup/StartupComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "src/ui/startup/DownloadView.h"
#include "src/ui/startup/HealthTipsView.h"

namespace kx {

void RegisterStartupComponents() {
    engine::ComponentRegistry::Register<DownloadView>("DownloadView");
    engine::ComponentRegistry::Register<HealthTipsView>("HealthTipsView");
}

} // namespace kx
