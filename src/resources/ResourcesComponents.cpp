#include "src/resources/ResourcesComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "src/resources/ResourceManager.h"

namespace kx {

void RegisterResourcesComponents() {
    if (!engine::ComponentRegistry::IsRegistered(ResourceManager::kManagerName))
        engine::ComponentRegistry::Register<ResourceManager>(ResourceManager::kManagerName);
}

} // namespace kx
