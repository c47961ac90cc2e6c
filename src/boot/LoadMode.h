#pragma once

#include <cstdint>

namespace kx {

// How the boot forms the short names that make assets addressable.
enum class LoadMode : int32_t { LoadByName = 0, LoadByNameWithoutExtension = 1 };

} // namespace kx
