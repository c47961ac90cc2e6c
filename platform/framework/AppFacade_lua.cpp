#include "platform/framework/AppFacade_lua.h"

#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"

namespace kx::framework {

void BindAppFacade(lua_State* L) {
    lua::ClassBuilder<AppFacade>(L, "AppFacade").Static("GetManager", [](const std::string& name) {
        return engine::Ref<engine::Component>(AppFacade::Instance().GetManager(name));
    });
}

} // namespace kx::framework
