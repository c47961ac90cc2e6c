#include "platform/engine/RefCount.h"

namespace kx::engine {

std::size_t RefCountOf(const Object& object) {
    // The anchor is shared by the object itself, every Ref to it and the copy made here.
    return static_cast<std::size_t>(detail::AnchorOf(object).use_count()) - 2;
}

} // namespace kx::engine
