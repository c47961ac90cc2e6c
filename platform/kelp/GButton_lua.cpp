/*
 * Binds the button and its click listener to Lua. The listener is registered as a class of its
 * own, so a script reaches a button's handlers through onClick and edits or calls them there,
 * while FireClick on the button runs them as a tap would.
 */
#include "platform/kelp/GButton.h"
#include "platform/kelp/KelpLua.h"

namespace kx::kelp::lua_bindings {

void RegisterButtons(lua_State* L) {
    lua::ClassBuilder<EventListener>(L, "EventListener")
        .Method("Set", &EventListener::Set)
        .Method("Add", &EventListener::Add)
        .Method("Remove", &EventListener::Remove)
        .Method("Clear", &EventListener::Clear)
        .Method("Call", &EventListener::Call)
        .ReadOnly("isEmpty", &EventListener::isEmpty);

    lua::ClassBuilder<GButton, GComponent>(L, "GButton")
        .Static("New", [] { return NewObject<GButton>(); })
        .Property("title", &GButton::title, &GButton::SetTitle)
        // The listener lives in the button; Lua's handle keeps the button's memory, not the button.
        .ReadOnly("onClick",
                  [](GButton& b) { return std::shared_ptr<EventListener>(b.shared_from_this(), &b.onClick); })
        .Method("FireClick", &GButton::FireClick);
}

} // namespace kx::kelp::lua_bindings
