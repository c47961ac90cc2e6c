#pragma once

#include <string_view>

namespace kx {

// Whether a name from a manifest or a server may be joined to a content root: relative, no ".."
// component (with "/" or "\" separators), no NUL, not empty.
bool IsSafeRelativeName(std::string_view name);
// Whether `path` lies inside `directory` once both are made lexically normal.
bool IsInsideDirectory(std::string_view path, std::string_view directory);

} // namespace kx
