/*
 * Exposes the timers to Lua scripts as the class Timers, reached through its inst member.
 */
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/Timers.h"

namespace kx::kelp::lua_bindings {

// The shared_ptr for inst aliases an empty owner, so it never deletes the static Timers object it
// points to.
void RegisterTimers(lua_State* L) {
    // Timers.inst:Add(interval, repeat, f) → id; Timers.inst:Remove(id).
    lua::ClassBuilder<Timers>(L, "Timers")
        .StaticReadOnly("inst",
                        [] { return std::shared_ptr<Timers>(std::shared_ptr<Timers>(), &Timers::inst()); })
        .Method("Add", &Timers::Add)
        .Method("CallLater", &Timers::CallLater)
        .Method("Remove", &Timers::Remove)
        .Method("Exists", &Timers::Exists)
        .ReadOnly("count", &Timers::count);
}

} // namespace kx::kelp::lua_bindings
