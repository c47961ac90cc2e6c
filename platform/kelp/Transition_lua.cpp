/*
 * Exposes transitions to Lua as read-only state plus Play and Stop. C++ default arguments are not
 * part of a function's type, so the short and the long form of each call are separate overloads.
 */
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/Transition.h"

namespace kx::kelp::lua_bindings {

void RegisterTransitions(lua_State* L) {
    lua::ClassBuilder<Transition>(L, "Transition")
        .ReadOnly("name", &Transition::name)
        .ReadOnly("duration", &Transition::duration)
        .ReadOnly("playing", &Transition::playing)
        .Method("Play", lua::Overloads([](Transition& t) { t.Play(); },
                                       [](Transition& t, Transition::Callback onComplete) {
                                           // The callback is a by-value parameter, so it can be
                                           // moved on.
                                           t.Play(std::move(onComplete));
                                       }))
        .Method("Stop", lua::Overloads([](Transition& t) { t.Stop(); },
                                       [](Transition& t, bool processCallback) { t.Stop(processCallback); }));
}

} // namespace kx::kelp::lua_bindings
