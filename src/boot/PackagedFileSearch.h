#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kx {

// Finds files by full path, also inside the application package: when the application runs
// from a package, a path inside the streaming-assets directory is an entry of the package
// (ApkReader, or ObbReader for the expansion file when IsUseObb is on); everything else is an
// ordinary file. Main thread only.
class PackagedFileSearch {
public:
    static inline bool IsUseObb = false;

    static bool Exists(std::string_view path);
    static std::optional<std::string> ReadAllText(std::string_view path);
    // Whether the path is served from the package rather than from the file system.
    static bool IsPackaged(std::string_view path);
};

} // namespace kx
