/*
 * Exposes the progress bar to Lua; value and max are independent numbers, so changing max neither
 * clamps nor rescales value.
 */
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/KelpLua.h"

namespace kx::kelp::lua_bindings {

void RegisterProgressBars(lua_State* L) {
    lua::ClassBuilder<GProgressBar, GComponent>(L, "GProgressBar")
        .Static("New", [] { return NewObject<GProgressBar>(); })
        .Property("value", &GProgressBar::value, &GProgressBar::SetValue)
        .Property("max", &GProgressBar::max, &GProgressBar::SetMax);
}

} // namespace kx::kelp::lua_bindings
