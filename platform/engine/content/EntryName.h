#pragma once
// Names of archive entries and of files inside content roots. Archives come from servers and
// downloads, so a name must never reach outside the place it is extracted or looked up in.
#include <string_view>

namespace kx::engine {

// A relative "/"-separated name: not empty, no leading "/", no "\\", no drive letter, no NUL or
// other control character, no empty, "." or ".." component. A trailing "/" (a directory entry)
// is allowed.
bool IsSafeEntryName(std::string_view name);

} // namespace kx::engine
