#pragma once

#include "platform/engine/RunLogged.h"

#include <string_view>

namespace kx::kelp {

// The toolkit's messages go to the engine log.
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// Runs a client callback; what it throws is logged, not passed on, so one failing handler cannot
// break the frame's pass over timers, tweens or click handlers. Logged at error level as
// "[Kelp] <what> failed: <what()>" ("[Kelp] <what> failed" for an exception without a text).
template <class F> void RunGuarded(std::string_view what, F&& f) {
    engine::RunLogged(engine::LogType::Error, {"[Kelp] ", what, " failed: "}, f,
                      {"[Kelp] ", what, " failed"});
}

} // namespace kx::kelp
