/*
 * Exposes text fields to Lua with a constructor and a font property, on top of the GObject
 * binding.
 */
#include "platform/kelp/GTextField.h"
#include "platform/kelp/KelpLua.h"

namespace kx::kelp::lua_bindings {

void RegisterTextFields(lua_State* L) {
    lua::ClassBuilder<GTextField, GObject>(L, "GTextField")
        .Static("New", [] { return NewObject<GTextField>(); })
        .Property("font", &GTextField::font, &GTextField::SetFont);
}

} // namespace kx::kelp::lua_bindings
