#pragma once
// Writes asset bundles and the manifest bundle (docs/formats.md, "Asset bundles"). The same
// input always gives the same bytes, so an unchanged bundle keeps its CRC32 and hash.
#include "platform/engine/content/BundleFormat.h"
#include "platform/engine/content/BundleManifestData.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace kx::engine {

struct WrittenBundle {
    Hash128 hash;     // MD5 of the file
    uint32_t crc = 0; // CRC32 of the file
    uint64_t size = 0;
};

class BundleWriter {
public:
    explicit BundleWriter(std::string bundleName) : m_name(std::move(bundleName)) {}

    // The type defaults to the one the asset path's suffix gives (AssetTypeForPath).
    void Add(std::string assetPath, std::string bytes, std::optional<AssetType> type = std::nullopt);
    // The file is read when Write runs.
    void AddFile(std::string assetPath, std::filesystem::path file,
                 std::optional<AssetType> type = std::nullopt);

    // std::nullopt with a reason for unsafe or repeated asset paths, unreadable files or an
    // unwritable destination.
    std::optional<WrittenBundle> Write(const std::filesystem::path& file, std::string& error) const;

private:
    struct Item {
        std::string path;
        AssetType type;
        std::string bytes;
        std::filesystem::path file;
    };
    std::string m_name;
    std::vector<Item> m_items;
};

// The manifest bundle: a bundle named bundleName holding `manifest` as kManifestAssetName.
std::optional<WrittenBundle> WriteManifestBundle(const std::filesystem::path& file,
                                                 const std::string& bundleName,
                                                 const BundleManifestData& manifest, std::string& error);

// MD5, CRC32 and size of a file; std::nullopt when it cannot be read.
std::optional<WrittenBundle> DescribeFile(const std::filesystem::path& file);

} // namespace kx::engine
