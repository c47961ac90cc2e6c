#pragma once
// How many Refs point at an object, for code that frees objects nothing holds any more (the
// unloading of unused assets). Raw pointers are not counted: hold Ref<T> across frames.
// Main thread only.
#include "platform/engine/Object.h"

#include <cstddef>

namespace kx::engine {

// The Refs alive to `object` (Lua handles to it are Refs too).
std::size_t RefCountOf(const Object& object);

} // namespace kx::engine
