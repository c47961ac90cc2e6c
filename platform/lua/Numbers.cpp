#include "platform/lua/Numbers.h"

namespace kx::lua {

double RoundHalfEven(double value) {
    // Explicit instead of nearbyint, so the result never depends on the FPU rounding mode.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) return below + 1.0;
    return below;
}

std::optional<int32_t> RoundToInt32(double value) {
    return detail::TruncateTo<int32_t>(RoundHalfEven(value));
}

std::optional<int64_t> RoundToInt64(double value) {
    return detail::TruncateTo<int64_t>(RoundHalfEven(value));
}

} // namespace kx::lua
