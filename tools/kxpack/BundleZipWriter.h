#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kx::kxpack {

// Writes a bundle as a zip archive whose entries are assets by full asset path. The same inputs
// always give the same bytes: entries sorted by name, one fixed timestamp, fixed attributes and
// compression. Stands in for the engine's bundle writer.
class BundleZipWriter {
public:
    struct Entry {
        std::string assetPath;
        std::filesystem::path file;
    };

    // Throws std::runtime_error naming the bundle and the cause.
    static void Write(const std::filesystem::path& bundlePath, std::vector<Entry> entries);
};

} // namespace kx::kxpack
