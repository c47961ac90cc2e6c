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
    bool versionAuto = false; // the last version in the output plus one (1 when there is none)
    // Pack even when a file fails its check or the version is not above the last one (each
    // problem is then reported through `warn`).
    bool force = false;
    std::optional<std::filesystem::path> rules;
    std::string platform = "Android";
    Layout layout = Layout::Server;
    // Called after each bundle is written (1-based count of all bundles).
    std::function<void(size_t written, size_t total, const std::string& bundleName)> progress;
    std::function<void(const std::string& warning)> warn;
};

struct ContentResult {
    // Where the manifest, its version file and the bundles were written.
    std::filesystem::path contentDir;
    std::string manifestName;
    std::vector<std::string> bundleNames;
    size_t assetCount = 0;
    int32_t version = 0; // the version written
};

// The version of the manifest `manifestName` already in contentDir (its version file), if any.
std::optional<int32_t> LastVersion(const std::filesystem::path& contentDir, const std::string& manifestName);

// Packs PROJECT/Assets/** into bundles and writes the manifest and its version file. Bundle names
// end with the CRC32 of their bytes, so changed content gets a new name and unchanged content keeps
// byte-identical bundles. Every asset is checked first (tools/kxpack/ContentCheck.h); a version
// must be above the last one in the output. Throws std::runtime_error with a clear reason (one
// line per refused file; an unreadable input is named by its path).
// - OUT_DIR may not lie inside the project (the next run would pack it).
// - The new version is written to a folder beside OUT_DIR (".<name>.kxpack-<pid>") and moved into
//   OUT_DIR only once all of it is written, the manifest and its version file last: a failed run
//   leaves OUT_DIR as it was.
// - A symbolic link to a file outside the project is left out; links that stay inside are packed
//   as the file they name. Linked folders are not entered.
ContentResult BuildContent(const ContentOptions& options);

} // namespace kx::kxpack
