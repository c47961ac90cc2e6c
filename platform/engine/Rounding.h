#pragma once
// Number → integer rounding as the platform does it everywhere (the scripts' runtime, text
// formatting, Util.Int): halves go to the even neighbour. Header only, so the Lua binding
// toolkit and the text helpers share it without linking each other.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>

namespace kx::engine {

namespace detail {

// The number truncated towards zero as a T; nullopt for NaN and values outside T's range.
template <std::integral T> std::optional<T> TruncateTo(double value) {
    const double t = std::trunc(value);
    const double lowest = static_cast<double>(std::numeric_limits<T>::min());
    // max + 1 is a power of two, exact as a double even where max itself is not.
    const double pastMax = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    if (!(t >= lowest && t < pastMax)) return std::nullopt;
    return static_cast<T>(t);
}

} // namespace detail

// Rounds to the nearest integer, halves to the even neighbour: 2.5 → 2, 3.5 → 4, -2.5 → -2.
inline double RoundHalfEven(double value) {
    // Explicit instead of nearbyint, so the result never depends on the FPU rounding mode.
    const double below = std::floor(value);
    const double fraction = value - below;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(below, 2.0) != 0.0)) return below + 1.0;
    return below;
}

// A number as a 32-/64-bit integer, rounded halves to even; nullopt for NaN and out of range.
inline std::optional<int32_t> RoundToInt32(double value) {
    return detail::TruncateTo<int32_t>(RoundHalfEven(value));
}
inline std::optional<int64_t> RoundToInt64(double value) {
    return detail::TruncateTo<int64_t>(RoundHalfEven(value));
}

} // namespace kx::engine
