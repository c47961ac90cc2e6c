/*
 * Ties each framework component type to a text name in the engine's component registry.
 */
#include "platform/framework/FrameworkComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/framework/DebugManager.h"
#include "platform/framework/Dispatcher.h"
#include "platform/framework/LuaLooper.h"
#include "platform/framework/LuaManager.h"
#include "platform/framework/NetworkManager.h"
#include "platform/framework/ThreadManager.h"
#include "platform/framework/TimerManager.h"

namespace kx::framework {

void RegisterFrameworkComponents() {
    using engine::ComponentRegistry;
    // Scenes refer to these strings, so renaming a class must leave its string as it is.
    ComponentRegistry::Register<LuaManager>("LuaManager");
    ComponentRegistry::Register<LuaLooper>("LuaLooper");
    // The name follows Dispatcher::kManagerName and not the class name, so the registry and the
    // facade agree on it.
    ComponentRegistry::Register<Dispatcher>("MainThreadDispatcher");
    ComponentRegistry::Register<ThreadManager>("ThreadManager");
    ComponentRegistry::Register<NetworkManager>("NetworkManager");
    ComponentRegistry::Register<DebugManager>("DebugManager");
    ComponentRegistry::Register<TimerManager>("TimerManager");
}

} // namespace kx::framework
