/*
 * Exposes windows and the root to Lua through ClassBuilder, with scripts creating windows by
 * Window.New and reaching the root as GRoot.inst.
 */
#include "platform/kelp/GRoot.h"
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/Window.h"

namespace kx::kelp::lua_bindings {

void RegisterWindows(lua_State* L) {
    // GComponent must already be registered in this state, or OpenClass throws. Its members are
    // copied now, so ones added to it later are missing here.
    lua::ClassBuilder<Window, GComponent>(L, "Window")
        .Static("New", [] { return NewObject<Window>(); })
        .Property("contentPane", &Window::contentPane, &Window::SetContentPane)
        .Property("modal", &Window::modal, &Window::SetModal)
        .ReadOnly("isShowing", &Window::isShowing)
        .Method("Show", &Window::Show)
        .Method("Hide", &Window::Hide)
        .Method("BringToFront", &Window::BringToFront);

    lua::ClassBuilder<GRoot, GComponent>(L, "GRoot")
        .StaticReadOnly(
            "inst",
            [] { return Ref<GRoot>(std::static_pointer_cast<GRoot>(GRoot::inst().shared_from_this())); })
        .Method("ShowWindow", &GRoot::ShowWindow)
        .Method("HideWindow", &GRoot::HideWindow)
        .Method("SetContentScaleFactor", &GRoot::SetContentScaleFactor);
}

} // namespace kx::kelp::lua_bindings
