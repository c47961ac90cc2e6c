#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kx::kxpack {

enum class Layout { Server, Builtin };

struct ContentOptions {
    std::filesystem::path projectDir;
    std::filesystem::path outDir;
    std::string name;
    int32_t version = 0;
    std::optional<std::filesystem::path> rules;
    std::string platform = "Android";
    Layout layout = Layout::Server;
    // Called after each bundle is written (1-based count of all bundles).
    std::function<void(size_t written, size_t total, const std::string& bundleName)> progress;
};

struct ContentResult {
    // Where the manifest, its version file and the bundles were written.
    std::filesystem::path contentDir;
    std::string manifestName;
    std::vector<std::string> bundleNames;
    size_t assetCount = 0;
};

// Packs PROJECT/Assets/** into bundles and writes the manifest and its version file. Bundle names
// end with the CRC32 of their bytes, so changed content gets a new name and unchanged content keeps
// byte-identical bundles. Throws std::runtime_error with a clear reason (an unreadable input is
// named by its path).
// - OUT_DIR may not lie inside the project (the next run would pack it).
// - The new version is written to a folder beside OUT_DIR (".<name>.kxpack-<pid>") and moved into
//   OUT_DIR only once all of it is written, the manifest and its version file last: a failed run
//   leaves OUT_DIR as it was.
// - A symbolic link to a file outside the project is left out; links that stay inside are packed
//   as the file they name. Linked folders are not entered.
ContentResult BuildContent(const ContentOptions& options);

} // namespace kx::kxpack
