#pragma once

#include <string_view>

namespace kx {

// The boot's time origin: every "cost time" line reports the seconds elapsed since `time`.
class TestFunc {
public:
    // Seconds since application start at which the boot began (Startup).
    static inline float time = 0;

    // Seconds since `time`.
    static float CostTime();
    // "<label> cost time: <seconds>" to the script runtime's log.
    static void LogCost(std::string_view label);
};

} // namespace kx
