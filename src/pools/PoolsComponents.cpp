/*
 * Registers the pool manager under kManagerName, checking first so that a repeated call does not
 * register it twice.
 */
#include "src/pools/PoolsComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "src/pools/ObjectPoolManager.h"

namespace kx {

void RegisterPoolsComponents() {
    if (!engine::ComponentRegistry::IsRegistered(ObjectPoolManager::kManagerName))
        engine::ComponentRegistry::Register<ObjectPoolManager>(ObjectPoolManager::kManagerName);
}

} // namespace kx
