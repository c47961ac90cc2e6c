/*
 * Runs the registration functions on one Lua state in a fixed order, because a class such as
 * GTextField names its base when it registers.
 */
#include "platform/kelp/Kelp_lua.h"
#include "platform/kelp/KelpLua.h"

namespace kx::kelp {

void BindKelpLua(lua_State* L) {
    using namespace lua_bindings;
    RegisterObjects(L);
    RegisterControllers(L);
    RegisterTransitions(L);
    RegisterTextFields(L);
    RegisterButtons(L);
    RegisterProgressBars(L);
    RegisterLoaders(L);
    RegisterGraphs(L);
    RegisterWindows(L);
    RegisterPackages(L);
    RegisterTimers(L);
    RegisterTweens(L);
    RegisterPresentation(L);
}

} // namespace kx::kelp
