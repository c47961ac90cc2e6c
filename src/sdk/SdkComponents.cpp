#include "src/sdk/SdkComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "src/sdk/Runloop.h"

namespace kx {

void RegisterSdkComponents() {
    engine::ComponentRegistry::Register<Runloop>("Runloop");
}

} // namespace kx
