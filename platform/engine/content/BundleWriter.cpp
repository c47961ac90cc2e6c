/*
 * Collects assets in memory or by file path, writes them with a generated index into one zip
 * archive, and measures the result. Add and AddFile only queue items; Write does the work and,
 * being const, leaves the queue as it was. The hash, checksum and size come from reading the
 * finished file back, so they describe what is on disk.
 */
#include "platform/engine/content/BundleWriter.h"

#include "platform/engine/content/BundleIndex.h"
#include "platform/engine/content/EntryName.h"
#include "platform/engine/content/ZipWriter.h"

#include <fmt/format.h>
#include <zlib.h>

#include <algorithm>
#include <fstream>

namespace kx::engine {

void BundleWriter::Add(std::string assetPath, std::string bytes, std::optional<AssetType> type) {
    // The type is settled before the path is moved into the item, since the suffix rule has to
    // read the path.
    AssetType t = type.value_or(AssetTypeForPath(assetPath));
    m_items.push_back({std::move(assetPath), t, std::move(bytes), {}});
}

void BundleWriter::AddFile(std::string assetPath, std::filesystem::path file, std::optional<AssetType> type) {
    AssetType t = type.value_or(AssetTypeForPath(assetPath));
    m_items.push_back({std::move(assetPath), t, {}, std::move(file)});
}

std::optional<WrittenBundle> BundleWriter::Write(const std::filesystem::path& file,
                                                 std::string& error) const {
    if (!IsSafeEntryName(m_name)) {
        error = fmt::format("unsafe bundle name \"{0}\"", m_name);
        return std::nullopt;
    }
    BundleIndex index;
    index.name = m_name;
    ZipWriter zip;
    for (const Item& item : m_items) {
        if (item.path == kBundleIndexEntry) {
            error = fmt::format("an asset may not be named {0}", kBundleIndexEntry);
            return std::nullopt;
        }
        index.assets.push_back({item.path, item.type});
        // An empty file path marks an item queued by Add, whose content is in `bytes`, even when
        // that content is empty.
        if (item.file.empty())
            zip.Add(item.path, item.bytes);
        else
            zip.AddFile(item.path, item.file);
    }
    // Sorting by path makes the index text independent of the order in which assets were added.
    std::sort(index.assets.begin(), index.assets.end(),
              [](const BundleIndex::Asset& a, const BundleIndex::Asset& b) { return a.path < b.path; });
    // The index can only be added once the loop has listed all assets and the sort is done.
    zip.Add(std::string(kBundleIndexEntry), index.ToJson());
    if (!zip.Write(file, error)) return std::nullopt;
    auto written = DescribeFile(file);
    if (!written) error = fmt::format("cannot read back {0}", file.string());
    return written;
}

std::optional<WrittenBundle> WriteManifestBundle(const std::filesystem::path& file,
                                                 const std::string& bundleName,
                                                 const BundleManifestData& manifest, std::string& error) {
    BundleWriter writer(bundleName);
    // The type is given explicitly because the manifest's name has no suffix and would otherwise
    // be stored as a TextAsset.
    writer.Add(std::string(kManifestAssetName), manifest.ToJson(), AssetType::AssetBundleManifest);
    return writer.Write(file, error);
}

// Reads in 64 KiB blocks, feeding hash and checksum together, so memory use does not grow with the
// file.
std::optional<WrittenBundle> DescribeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    WrittenBundle out;
    Hash128Builder md5;
    uLong crc = crc32(0, nullptr, 0);
    std::string buffer(1 << 16, '\0');
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last read usually comes up short and sets the stream's fail state, yet its bytes
        // still count: 100000 bytes arrive as 65536 and then 34464.
        auto got = static_cast<size_t>(in.gcount());
        if (got == 0) break;
        md5.Append({buffer.data(), got});
        crc = crc32(crc, reinterpret_cast<const Bytef*>(buffer.data()), static_cast<uInt>(got));
        out.size += got;
    }
    // Reaching the end also stops the loop, so only bad() tells a read error from a normal finish.
    if (in.bad()) return std::nullopt;
    out.hash = md5.Finish();
    out.crc = static_cast<uint32_t>(crc);
    return out;
}

} // namespace kx::engine
