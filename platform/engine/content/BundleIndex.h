#pragma once
// The index entry of an asset bundle: the bundle's name and its assets with their types.
#include "platform/engine/content/BundleFormat.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::engine {

struct BundleIndex {
    struct Asset {
        std::string path; // full asset path, also the entry name
        AssetType type = AssetType::TextAsset;
    };
    std::string name; // the bundle name, e.g. "ui/login.bundle"
    std::vector<Asset> assets;

    // Refuses (std::nullopt and a reason) anything but a well-formed index of this format
    // version: unsafe or duplicate paths, unknown types, a path equal to the index entry.
    static std::optional<BundleIndex> Parse(std::string_view json, std::string& error);
    std::string ToJson() const;
};

} // namespace kx::engine
