#pragma once
// The bundle manifest's contents: every bundle of a build with its content hash, CRC32 and
// direct dependencies. Stored as the asset "AssetBundleManifest" of the manifest bundle.
#include "platform/engine/content/Hash128.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::engine {

struct BundleManifestData {
    struct Bundle {
        std::string name;
        Hash128 hash;
        uint32_t crc = 0; // CRC32 of the bundle file
        std::vector<std::string> dependencies;
    };
    std::vector<Bundle> bundles;

    const Bundle* Find(std::string_view name) const;
    // Refuses unsafe or duplicate names, bad hashes, dependencies on unlisted bundles or on
    // the bundle itself.
    static std::optional<BundleManifestData> Parse(std::string_view json, std::string& error);
    std::string ToJson() const;
};

} // namespace kx::engine
