#include "src/services/ServicesComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "src/services/AlarmClockManager.h"
#include "src/services/QLog.h"
#include "src/services/SoundManager.h"

namespace kx {

void RegisterServicesComponents() {
    engine::ComponentRegistry::Register<QLog>("QLog");
    engine::ComponentRegistry::Register<SoundManager>(SoundManager::kManagerName);
    engine::ComponentRegistry::Register<AlarmClockManager>("AlarmClockManager");
}

} // namespace kx
