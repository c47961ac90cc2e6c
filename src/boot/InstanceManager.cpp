/*
 * Short ways to reach facade services. Url and Lua go through AddManager, so asking for a manager
 * may create it; use the facade's GetManager where a missing one should stay missing.
 */
#include "src/boot/InstanceManager.h"

#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "src/net/UrlManager.h"

namespace kx {

UrlManager* InstanceManager::Url() {
    return framework::AppFacade::Instance().AddManager<UrlManager>();
}

framework::LuaManager* InstanceManager::Lua() {
    return framework::AppFacade::Instance().AddManager<framework::LuaManager>();
}

framework::Dispatcher* InstanceManager::Dispatcher() {
    return framework::AppFacade::Instance().dispatcher();
}

} // namespace kx
