#pragma once

#include <exception>
#include <string>
#include <string_view>

namespace kx::kelp {

// The toolkit's messages go to the engine log.
void LogWarning(std::string_view message);
void LogError(std::string_view message);

// Runs a client callback; what it throws is logged, not passed on, so one failing handler cannot
// break the frame's pass over timers, tweens or click handlers.
template <class F> void RunGuarded(std::string_view what, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        LogError(std::string(what) + " failed: " + e.what());
    } catch (...) {
        LogError(std::string(what) + " failed");
    }
}

} // namespace kx::kelp
