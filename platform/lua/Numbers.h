#pragma once

#include "platform/engine/Rounding.h"

namespace kx::lua {

// The platform's rounding (halves to even), under the names the converters use.
using engine::RoundHalfEven;
using engine::RoundToInt32;
using engine::RoundToInt64;

namespace detail {
using engine::detail::TruncateTo;
} // namespace detail

} // namespace kx::lua
