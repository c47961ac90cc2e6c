#pragma once

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>

namespace kx::lua {

// Rounds to the nearest integer, halves to the even neighbour: 2.5 → 2, 3.5 → 4, -2.5 → -2.
double RoundHalfEven(double value);

// A Lua number as a 32-/64-bit integer, rounded halves to even; nullopt for NaN and out of range.
std::optional<int32_t> RoundToInt32(double value);
std::optional<int64_t> RoundToInt64(double value);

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
} // namespace kx::lua
