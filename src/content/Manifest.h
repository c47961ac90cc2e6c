#pragma once

#include "src/content/ListPool.h"
#include "src/content/PathIndex.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kx {

// The three records are plain data. Their integer lists are spans of the manifest's `lists`; the
// record lines are written from and read into that pool.

struct AssetInfo {
    int32_t bundle = 0;
    ListSpan bundles;
    int32_t id = 0;

    std::string Serialize(const ListPool& lists) const;
    // Reads a record line, appending its list to `lists`. Throws FormatException when the "|" list
    // holds a piece that is not an integer or a field is missing.
    void Deserialize(std::string_view line, ListPool& lists);
};

struct BundleInfo {
    ListSpan assets;
    uint32_t crc = 0;
    ListSpan deps;
    int32_t id = 0;
    std::string name;
    uint64_t size = 0;

    std::string Serialize(const ListPool& lists) const;
    void Deserialize(std::string_view line, ListPool& lists);
};

struct GroupInfo {
    ListSpan bundles;
    std::string name;

    std::string Serialize(const ListPool& lists) const;
    void Deserialize(std::string_view line, ListPool& lists);
};

using BundleInfoPtr = std::shared_ptr<BundleInfo>;
using GroupInfoPtr = std::shared_ptr<GroupInfo>;

// Ordinal string keys with lookups by string_view.
struct StringHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
template <typename V> using StringMap = std::unordered_map<std::string, V, StringHash, std::equal_to<>>;

// One body of content: asset paths, the bundles holding them, bundle dependencies and groups.
class Manifest {
public:
    static constexpr std::string_view key_version = "[Version]";
    static constexpr std::string_view key_directories = "[Directories]";
    static constexpr std::string_view key_paths = "[Paths]";
    static constexpr std::string_view key_assets = "[Assets]";
    static constexpr std::string_view key_bundles = "[Bundles]";
    static constexpr std::string_view key_groups = "[Groups]";
    static constexpr std::array<std::string_view, 6> all_keys = {key_version, key_directories, key_paths,
                                                                 key_assets,  key_bundles,     key_groups};

    PathList allAssetPaths;
    std::vector<std::string> directories;
    // The integer lists of every record below.
    ListPool lists;
    StringMap<BundleInfoPtr> nameWithBundles;
    StringMap<GroupInfoPtr> nameWithGroups;
    // Full path -> position in `assets`.
    PathIndex pathWithAssets;
    std::vector<AssetInfo> assets;
    std::vector<BundleInfoPtr> bundles;
    std::vector<GroupInfoPtr> groups;
    bool includeInBuild = false;
    int32_t version = 0;
    std::string name;
    int32_t id = 0;

    // Clears everything, then reads the file when it exists. Throws FormatException on a malformed
    // list, a duplicate group or an asset whose id is not a path; the manifest is then partly filled.
    void Load(const std::filesystem::path& path);
    // Same rules over text already in memory.
    void LoadFromText(std::string_view text);
    void Save(const std::filesystem::path& path);
    void SaveVersion(const std::filesystem::path& path) const;
    static std::string GetVersionFile(std::string_view name);

    // Valid while this manifest lives and `assets` is not changed. The first lookup after a load
    // builds the path table (so lookups, like the rest, belong to one thread at a time).
    const AssetInfo* GetAsset(std::string_view path) const;
    BundleInfoPtr GetBundle(std::string_view bundleName) const;
    BundleInfoPtr GetBundle(int32_t index) const;
    // The values of a record's list.
    std::span<const int32_t> List(ListSpan span) const { return lists[span]; }
    std::vector<BundleInfoPtr> GetBundles(const AssetInfo& asset) const;
    std::vector<BundleInfoPtr> GetDependencies(const BundleInfo& bundle) const;
    std::vector<BundleInfoPtr> GetBundlesWithGroups(const std::vector<std::string>& groupNames) const;
    std::vector<std::string> AllAssetPaths() const { return allAssetPaths.ToVector(); }

    void SetAllAssetPaths(PathList paths) { allAssetPaths = std::move(paths); }
    void Remapping();

private:
    void Clear();
    // A [Paths] or [Assets] line at `p` in the writer's form, read; where the next line starts, or
    // null (nothing read) for any other line.
    const char* ReadPlainPathLine(const char* p, const char* end);
    const char* ReadPlainAssetLine(const char* p, const char* end);
    // Makes `line` the current section when it is one of the headers.
    static bool TakeHeader(std::string_view line, size_t& section);
    // A record line of `section` that the loop in LoadFromText does not read itself.
    void ReadLine(std::string_view line, size_t section);
    // Reserves room for the records of the section that starts at `rest`.
    void SizeFor(size_t section, std::string_view rest);
    // Room for `lines` records holding `bars` "|" separators in `bytes` of text.
    void Reserve(size_t section, size_t lines, size_t bars, size_t bytes);
    // Appends the full path of a [Paths] record: the directory's path, "/", the file name, or the
    // file name alone when the number names no directory.
    void AddPath(int32_t directory, std::string_view file);
    // Enters every asset in `pathWithAssets` under its path, in asset order.
    void IndexAssets();
    std::string EncodePaths();
    std::vector<BundleInfoPtr> MapBundles(ListSpan indices) const;
};

} // namespace kx
