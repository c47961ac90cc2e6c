/*
 * Registers the two resource components under the names used to look them up, and queues
 * InstallResourceHooks to run at load instead of calling it directly.
 */
#include "src/resources/ResourcesComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/RunAtLoad.h"
#include "src/resources/ResourceHooks.h"
#include "src/resources/ResourceManager.h"
#include "src/resources/ResourceMgrEx.h"

namespace kx {

void RegisterResourcesComponents() {
    engine::ComponentRegistry::Register<ResourceMgrEx>("ResourceMgrEx");
    engine::ComponentRegistry::Register<ResourceManager>(ResourceManager::kManagerName);
    engine::RunAtLoad::Register(&InstallResourceHooks);
}

} // namespace kx
