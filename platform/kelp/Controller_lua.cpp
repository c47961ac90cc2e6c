/*
 * Exposes Controller to Lua scripts, with the selection writable by index or by page name and the
 * rest read-only.
 */
#include "platform/kelp/Controller.h"
#include "platform/kelp/KelpLua.h"

namespace kx::kelp::lua_bindings {

void RegisterControllers(lua_State* L) {
    // The selectedPage setter holds the name as a string throughout the call, so SetSelectedPage's
    // view stays valid.
    lua::ClassBuilder<Controller>(L, "Controller")
        .ReadOnly("name", &Controller::name)
        .ReadOnly("pageCount", &Controller::pageCount)
        .ReadOnly("previousIndex", &Controller::previousIndex)
        .Property("selectedIndex", &Controller::selectedIndex, &Controller::SetSelectedIndex)
        .Property("selectedPage", &Controller::selectedPage,
                  [](Controller& c, const std::string& page) { c.SetSelectedPage(page); })
        .Method("GetPageName", &Controller::GetPageName);
}

} // namespace kx::kelp::lua_bindings
