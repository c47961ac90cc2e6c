#include "src/services/ServicesComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "src/services/QLog.h"

namespace kx {

void RegisterServicesComponents() {
    engine::ComponentRegistry::Register<QLog>("QLog");
}

} // namespace kx
