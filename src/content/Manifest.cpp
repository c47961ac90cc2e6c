#include "src/content/Manifest.h"

#include "platform/engine/Exceptions.h"
#include "src/content/Crc32.h"
#include "src/content/Logger.h"
#include "src/content/PlainFieldReader.h"
#include "src/content/VersionFile.h"
#include "src/util/text/Text.h"

#include <fmt/format.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <new>
#include <stdexcept>
#include <unordered_set>

namespace kx {

namespace {

// Section numbers follow `all_keys`; kNoSection before the first header.
constexpr size_t kNoSection = Manifest::all_keys.size();
constexpr size_t kPathsSection = 2;
constexpr size_t kAssetsSection = 3;
static_assert(Manifest::all_keys[kPathsSection] == Manifest::key_paths);
static_assert(Manifest::all_keys[kAssetsSection] == Manifest::key_assets);

// The first N comma-separated fields of a record line; missing ones are a format error.
// The size of a section up to the next header, and its lines and "|" separators estimated from
// its first lines: sizing the lists from them spares each list most of its doublings (a copy and
// fresh pages each). An estimate that falls short only means the lists grow as usual.
struct SectionShape {
    size_t lines = 0;
    size_t bars = 0;
    size_t bytes = 0;
};

SectionShape Measure(std::string_view rest) {
    // '[' opens the headers and next to nothing else.
    size_t stop = 0;
    for (;;) {
        stop = rest.find('[', stop);
        if (stop == std::string_view::npos) {
            stop = rest.size();
            break;
        }
        if (stop > 0 && rest[stop - 1] == '\n') break;
        ++stop;
    }
    SectionShape shape;
    shape.bytes = stop;
    constexpr size_t kSampleLines = 64;
    size_t sampled = 0, lines = 0, bars = 0;
    while (sampled < stop && lines < kSampleLines) {
        size_t nl = rest.find('\n', sampled);
        size_t lineEnd = nl == std::string_view::npos || nl > stop ? stop : nl + 1;
        for (size_t i = sampled; i < lineEnd; ++i)
            bars += rest[i] == '|';
        sampled = lineEnd;
        ++lines;
    }
    if (sampled == 0) return shape;
    // A little over the sample's rate, so that an even section needs no growth at all.
    auto scale = [&](size_t count) {
        return static_cast<size_t>(uint64_t{count} * stop / sampled * 17 / 16 + 1);
    };
    shape.lines = scale(lines);
    shape.bars = scale(bars);
    return shape;
}

template <size_t N> std::array<std::string_view, N> Fields(std::string_view line, std::string_view what) {
    std::array<std::string_view, N> fields{};
    size_t count = 0;
    text::ForEachPiece(line, ',', [&](std::string_view piece) {
        if (count < N) fields[count] = piece;
        ++count;
    });
    if (count < N)
        throw FormatException(
            fmt::format("{0} line \"{1}\" has {2} fields, expected {3}", what, line, count, N));
    return fields;
}

// A "|" list by the general rules, appended to `lists`; a piece that is not a number leaves
// nothing behind.
ListSpan ParseList(std::string_view field, ListPool& lists) {
    const uint32_t mark = lists.Mark();
    try {
        text::ForEachPiece(field, '|', [&](std::string_view piece) {
            if (!piece.empty()) lists.Push(text::ParseInt<int32_t>(piece));
        });
    } catch (...) {
        lists.Truncate(mark);
        throw;
    }
    return lists.SpanFrom(mark);
}

void AppendList(std::string& out, std::span<const int32_t> values) {
    for (size_t i = 0; i < values.size(); ++i) {
        if (i) out += '|';
        fmt::format_to(std::back_inserter(out), "{}", values[i]);
    }
}

// A whole file, read at once into a buffer that is not zero-filled first.
struct FileBytes {
    std::unique_ptr<char[]> data;
    size_t size = 0;
    std::string_view View() const { return {data.get(), size}; }
};

FileBytes ReadWholeFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) throw IOException("Unable to open " + path.string());
    auto size = static_cast<std::streamsize>(in.tellg());
    FileBytes bytes;
    if (size <= 0) return bytes;
    in.seekg(0, std::ios::beg);
    bytes.data = std::make_unique_for_overwrite<char[]>(static_cast<size_t>(size));
    in.read(bytes.data.get(), size);
    bytes.size = static_cast<size_t>(in.gcount());
    return bytes;
}

// The record lines as the writer makes them, read in one pass; false (with nothing left in `lists`)
// on any other form, which the general rules then read. Inline: they run once per line of a large
// manifest, and a call costs about as much as the reading.
inline bool ReadPlainAsset(AssetInfo& asset, std::string_view line, ListPool& lists) {
    PlainFieldReader plain(line);
    const uint32_t mark = lists.Mark();
    if (plain.Number(asset.id) && plain.Skip(',') && plain.Number(asset.bundle) && plain.Skip(',') &&
        plain.List(lists, asset.bundles) && plain.AtEnd())
        return true;
    lists.Truncate(mark);
    return false;
}

inline bool ReadPlainPath(std::string_view line, int32_t& directory, std::string_view& file) {
    PlainFieldReader plain(line);
    plain.Text(); // the number in front: position counts
    if (!(plain.Skip(',') && plain.Number(directory) && plain.Skip(','))) return false;
    // The file name is most of the line: one memchr finds where it ends.
    file = plain.Rest();
    if (auto* comma = static_cast<const char*>(std::memchr(file.data(), ',', file.size())))
        file = file.substr(0, static_cast<size_t>(comma - file.data()));
    return true;
}

bool IsDigit(char c) {
    return static_cast<unsigned char>(c - '0') <= 9;
}

// The first "\n", "\r" or "," at or after `q`, or `end`. A name is some twenty bytes, so eight are
// tested at once while eight may be read.
inline const char* EndOfName(const char* q, const char* end) {
    if constexpr (std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ull;
        constexpr uint64_t kLow7 = 0x7F7F7F7F7F7F7F7Full;
        auto equal = [](uint64_t word, unsigned char c) {
            uint64_t x = word ^ (kOnes * c);
            return ~(((x & kLow7) + kLow7) | x | kLow7); // the high bit of each byte equal to c
        };
        while (end - q >= 8) {
            uint64_t word;
            std::memcpy(&word, q, 8);
            if (uint64_t hits = equal(word, '\n') | equal(word, '\r') | equal(word, ','))
                return q + std::countr_zero(hits) / 8;
            q += 8;
        }
    }
    while (q != end && *q != '\n' && *q != '\r' && *q != ',')
        ++q;
    return q;
}

// Where a line of the writer's form that ends at `q` goes on: past its "\n" (or "\r\n", or at `end`);
// null when something else follows.
inline const char* LineEnd(const char* q, const char* end) {
    if (q == end) return end;
    if (*q == '\n') return q + 1;
    if (*q == '\r' && (q + 1 == end || q[1] == '\n')) return q + 1 == end ? end : q + 2;
    return nullptr;
}

} // namespace

// The writer's [Paths] and [Assets] lines read straight from the text, finding the line's end
// on the way instead of by a search ahead of the reading. Null, with nothing changed, for a line
// of any other form (a header, a comment, an error), which the general loop then takes.
const char* Manifest::ReadPlainPathLine(const char* p, const char* end) {
    const char* q = p;
    if (q == end || !IsDigit(*q)) return nullptr;
    while (q != end && IsDigit(*q))
        ++q; // the number in front: position counts
    if (q == end || *q != ',') return nullptr;
    PlainFieldReader plain(std::string_view(q + 1, static_cast<size_t>(end - q - 1)));
    int32_t directory = 0;
    if (!(plain.Number(directory) && plain.Skip(','))) return nullptr;
    const char* file = plain.Position();
    q = EndOfName(file, end);
    const char* next = LineEnd(q, end);
    if (!next) return nullptr;
    AddPath(directory, std::string_view(file, static_cast<size_t>(q - file)));
    return next;
}

const char* Manifest::ReadPlainAssetLine(const char* p, const char* end) {
    PlainFieldReader plain(std::string_view(p, static_cast<size_t>(end - p)));
    AssetInfo& asset = assets.emplace_back();
    const uint32_t mark = lists.Mark();
    const char* next = nullptr;
    if (plain.Number(asset.id) && plain.Skip(',') && plain.Number(asset.bundle) && plain.Skip(',')) {
        const char* q = plain.Position();
        if (q == end || *q == '\n' || *q == '\r') {
            next = LineEnd(q, end);
        } else {
            int32_t value = 0;
            while (plain.Number(value)) {
                lists.Push(value);
                if (!plain.Skip('|')) {
                    next = LineEnd(plain.Position(), end);
                    break;
                }
            }
        }
        asset.bundles = lists.SpanFrom(mark);
    }
    if (next && asset.id >= 0 && static_cast<size_t>(asset.id) < allAssetPaths.size()) return next;
    lists.Truncate(mark);
    assets.pop_back();
    return nullptr;
}

std::string AssetInfo::Serialize(const ListPool& lists) const {
    std::string out = fmt::format("{0},{1},", id, bundle);
    AppendList(out, lists[bundles]);
    return out;
}

void AssetInfo::Deserialize(std::string_view line, ListPool& lists) {
    if (ReadPlainAsset(*this, line, lists)) return;
    auto f = Fields<3>(line, "Asset");
    id = text::ParseIntOrZero<int32_t>(f[0]);
    bundle = text::ParseIntOrZero<int32_t>(f[1]);
    bundles = ParseList(f[2], lists);
}

std::string BundleInfo::Serialize(const ListPool& lists) const {
    std::string out = fmt::format("{0},{1},{2},{3},", id, name, crc, size);
    AppendList(out, lists[assets]);
    out += ',';
    AppendList(out, lists[deps]);
    return out;
}

void BundleInfo::Deserialize(std::string_view line, ListPool& lists) {
    PlainFieldReader plain(line);
    const uint32_t mark = lists.Mark();
    if (plain.Number(id) && plain.Skip(',')) {
        name = plain.Text();
        if (plain.Skip(',') && plain.Number(crc) && plain.Skip(',') && plain.Number(size) &&
            plain.Skip(',') && plain.List(lists, assets) && plain.Skip(',') && plain.List(lists, deps) &&
            plain.AtEnd())
            return;
    }
    lists.Truncate(mark); // read again by the general rules
    auto f = Fields<6>(line, "Bundle");
    id = text::ParseIntOrZero<int32_t>(f[0]);
    name = f[1];
    crc = text::ParseIntOrZero<uint32_t>(f[2]);
    size = text::ParseIntOrZero<uint64_t>(f[3]);
    assets = ParseList(f[4], lists);
    try {
        deps = ParseList(f[5], lists);
    } catch (...) {
        lists.Truncate(mark);
        throw;
    }
}

std::string GroupInfo::Serialize(const ListPool& lists) const {
    std::string out = name + ",";
    AppendList(out, lists[bundles]);
    return out;
}

void GroupInfo::Deserialize(std::string_view line, ListPool& lists) {
    auto f = Fields<2>(line, "Group");
    name = f[0];
    bundles = ParseList(f[1], lists);
}

void Manifest::Clear() {
    allAssetPaths.clear();
    directories.clear();
    lists.clear();
    nameWithBundles.clear();
    nameWithGroups.clear();
    pathWithAssets.clear();
    assets.clear();
    bundles.clear();
    groups.clear();
}

void Manifest::Load(const std::filesystem::path& path) {
    Clear();
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return;
    LoadFromText(ReadWholeFile(path).View());
}

void Manifest::LoadFromText(std::string_view content) {
    Clear();
    if (content.starts_with("\xEF\xBB\xBF")) content.remove_prefix(3);
    size_t section = kNoSection;
    const char* p = content.data();
    const char* end = p + content.size();
    try {
        while (p < end) {
            if (section == kPathsSection || section == kAssetsSection) {
                const char* next = section == kPathsSection ? ReadPlainPathLine(p, end) : ReadPlainAssetLine(p, end);
                if (next) {
                    p = next;
                    continue;
                }
            }
            auto* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<size_t>(end - p)));
            const char* lineEnd = nl ? nl : end;
            std::string_view line(p, static_cast<size_t>(lineEnd - p));
            p = nl ? nl + 1 : end;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            if (line.empty() || line.front() == '#' || line.starts_with("//")) continue;
            if (line.front() == '[' && TakeHeader(line, section)) {
                SizeFor(section, std::string_view(lineEnd, static_cast<size_t>(end - lineEnd)));
                continue;
            }
            ReadLine(line, section);
        }
    } catch (...) {
        IndexAssets(); // what was read stays findable
        throw;
    }
    IndexAssets();
}

bool Manifest::TakeHeader(std::string_view line, size_t& section) {
    for (size_t i = 0; i < all_keys.size(); ++i) {
        if (line == all_keys[i]) {
            section = i;
            return true;
        }
    }
    return false;
}

void Manifest::AddPath(int32_t directory, std::string_view file) {
    if (directory < 0 || static_cast<size_t>(directory) >= directories.size())
        allAssetPaths.push_back(file);
    else
        allAssetPaths.PushJoined(directories[static_cast<size_t>(directory)], file);
}

void Manifest::IndexAssets() {
    pathWithAssets.Assign(allAssetPaths, assets.size(), [&](size_t i) {
        return static_cast<uint32_t>(assets[i].id); // checked against the paths when read
    });
}

void Manifest::SizeFor(size_t section, std::string_view rest) {
    // Only a hint: room that cannot be had now is left to the lists' own growth.
    try {
        const SectionShape shape = Measure(rest);
        Reserve(section, shape.lines, shape.bars, shape.bytes);
    } catch (const std::bad_alloc&) {
    } catch (const std::length_error&) {
    }
}

void Manifest::Reserve(size_t section, size_t lines, size_t bars, size_t bytes) {
    const size_t records = lines + 1;
    switch (section) {
    case 2: { // [Paths]: a record's text, its directory and a "/" at most
        size_t directoryChars = 0;
        for (const auto& d : directories)
            directoryChars += d.size();
        const uint64_t perPath = directories.empty() ? 0 : directoryChars / directories.size() + 1;
        // At most eight times the section's text, whatever the first lines suggest.
        const uint64_t chars = std::min<uint64_t>(bytes + records * perPath, uint64_t{bytes} * 8 + 65536);
        allAssetPaths.reserve(allAssetPaths.size() + records,
                              allAssetPaths.charCount() + static_cast<size_t>(std::min<uint64_t>(chars, SIZE_MAX / 2)));
        return;
    }
    case 3: // [Assets]: one list per record, its values one more than its "|"s
        assets.reserve(assets.size() + records);
        lists.reserve(lists.size() + records + bars);
        return;
    case 4: // [Bundles]: two lists per record
        bundles.reserve(bundles.size() + records);
        nameWithBundles.reserve(nameWithBundles.size() + records);
        lists.reserve(lists.size() + 2 * records + bars);
        return;
    case 5:
        groups.reserve(groups.size() + records);
        lists.reserve(lists.size() + records + bars);
        return;
    default:
        return;
    }
}

void Manifest::ReadLine(std::string_view line, size_t section) {
    switch (section) {
    case 0: // [Version]
        version = text::ParseIntOrZero<int32_t>(line);
        return;
    case 1: { // [Directories]: position counts, the leading number does not
        size_t index = 0;
        text::ForEachPiece(line, ',', [&](std::string_view piece) {
            if (piece.empty()) return;
            if (index++ == 1) directories.emplace_back(piece);
        });
        if (index < 2) throw FormatException(fmt::format("Directory line \"{0}\" has no directory", line));
        return;
    }
    case kPathsSection: {
        int32_t directory = 0;
        std::string_view file;
        if (ReadPlainPath(line, directory, file)) return AddPath(directory, file);
        auto f = Fields<3>(line, "Path");
        return AddPath(text::ParseIntOrZero<int32_t>(f[1]), f[2]);
    }
    case kAssetsSection: {
        AssetInfo asset;
        asset.Deserialize(line, lists);
        if (asset.id < 0 || static_cast<size_t>(asset.id) >= allAssetPaths.size())
            throw FormatException(
                fmt::format("Asset id {0} is not one of the {1} paths", asset.id, allAssetPaths.size()));
        assets.push_back(asset);
        return;
    }
    case 4: { // [Bundles]
        auto bundle = std::make_shared<BundleInfo>();
        bundle->Deserialize(line, lists);
        nameWithBundles.insert_or_assign(bundle->name, bundle);
        bundles.push_back(std::move(bundle));
        return;
    }
    case 5: { // [Groups]
        auto group = std::make_shared<GroupInfo>();
        group->Deserialize(line, lists);
        if (!nameWithGroups.emplace(group->name, group).second)
            throw FormatException(fmt::format("Duplicate group {0}", group->name));
        groups.push_back(std::move(group));
        return;
    }
    default:
        return; // lines before the first header
    }
}

std::string Manifest::EncodePaths() {
    std::string directoryLines;
    StringMap<int32_t> numbers;
    directories.clear();
    PathList encoded;
    encoded.reserve(allAssetPaths.size(), allAssetPaths.size() * 16);
    std::string entry;
    for (size_t i = 0; i < allAssetPaths.size(); ++i) {
        std::string_view path = allAssetPaths[i];
        auto sep = path.find_last_of("/\\");
        int32_t number = -1;
        std::string_view file = path;
        if (sep != std::string_view::npos) {
            file = path.substr(sep + 1);
            std::string dir = text::ForwardSlashes(path.substr(0, sep));
            if (!dir.empty()) {
                auto [it, added] = numbers.emplace(dir, static_cast<int32_t>(numbers.size()));
                if (added) fmt::format_to(std::back_inserter(directoryLines), "{0},{1}\n", it->second, dir);
                number = it->second;
            }
        }
        entry.clear();
        fmt::format_to(std::back_inserter(entry), "{0},{1},{2}", i, number, file);
        encoded.push_back(entry);
    }
    allAssetPaths = std::move(encoded);
    return directoryLines;
}

void Manifest::Save(const std::filesystem::path& path) {
    std::filesystem::remove(path);
    if (assets.empty()) {
        // No manifest, so no version file either: a reader would trust a stale one.
        std::filesystem::remove(path.parent_path() / GetVersionFile(path.filename().string()));
        return;
    }
    std::string out;
    fmt::format_to(std::back_inserter(out), "{0}\n{1}\n\n", key_version, version);
    out.append(key_directories).append("\n");
    out += EncodePaths();
    out.append("\n").append(key_paths).append("\n");
    directories.clear();
    for (const auto& encoded : allAssetPaths)
        out.append(encoded).append("\n");
    out.append("\n").append(key_assets).append("\n");
    for (const auto& asset : assets)
        out.append(asset.Serialize(lists)).append("\n");
    out.append("\n").append(key_bundles).append("\n");
    for (const auto& bundle : bundles)
        out.append(bundle->Serialize(lists)).append("\n");
    out.append("\n").append(key_groups).append("\n");
    for (const auto& group : groups)
        out.append(group->Serialize(lists)).append("\n");
    {
        std::ofstream file(path, std::ios::binary | std::ios::trunc);
        file.write(out.data(), static_cast<std::streamsize>(out.size()));
        if (!file.flush()) throw IOException("Unable to write " + path.string());
    }
    SaveVersion(path);
}

void Manifest::SaveVersion(const std::filesystem::path& path) const {
    auto crc = ComputeFileCRC32(path);
    if (!crc) throw IOException("Unable to read " + path.string());
    auto length = std::filesystem::file_size(path);
    auto versionPath = path.parent_path() / GetVersionFile(path.filename().string());
    std::error_code ec;
    if (std::filesystem::exists(versionPath, ec)) {
        auto old = ReadWholeFile(versionPath);
        auto fields = text::Split(old.View(), ',');
        if (fields.size() > 2 && text::TryParseInt<uint32_t>(fields[2]) == *crc)
            Logger::I("Version not changed.");
        std::filesystem::remove(versionPath);
    }
    std::ofstream file(versionPath, std::ios::binary | std::ios::trunc);
    file << FormatVersionFile({version, length, *crc});
    if (!file.flush()) throw IOException("Unable to write " + versionPath.string());
}

std::string Manifest::GetVersionFile(std::string_view fileName) {
    return std::string(fileName) + ".version";
}

const AssetInfo* Manifest::GetAsset(std::string_view path) const {
    auto position = pathWithAssets.Find(path);
    return position ? &assets[*position] : nullptr;
}

BundleInfoPtr Manifest::GetBundle(std::string_view bundleName) const {
    auto it = nameWithBundles.find(bundleName);
    return it == nameWithBundles.end() ? nullptr : it->second;
}

BundleInfoPtr Manifest::GetBundle(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= bundles.size()) return nullptr;
    return bundles[static_cast<size_t>(index)];
}

std::vector<BundleInfoPtr> Manifest::MapBundles(ListSpan indices) const {
    std::vector<BundleInfoPtr> result;
    result.reserve(indices.size());
    for (auto index : lists[indices])
        result.push_back(GetBundle(index));
    return result;
}

std::vector<BundleInfoPtr> Manifest::GetBundles(const AssetInfo& asset) const {
    return MapBundles(asset.bundles);
}

std::vector<BundleInfoPtr> Manifest::GetDependencies(const BundleInfo& bundle) const {
    return MapBundles(bundle.deps);
}

std::vector<BundleInfoPtr> Manifest::GetBundlesWithGroups(const std::vector<std::string>& groupNames) const {
    if (groupNames.empty()) return bundles;
    std::vector<BundleInfoPtr> result;
    std::unordered_set<const BundleInfo*> seen;
    for (const auto& groupName : groupNames) {
        auto it = nameWithGroups.find(groupName);
        if (it == nameWithGroups.end()) {
            Logger::W("Unable to get bundles from group {0}", groupName);
            continue;
        }
        for (auto index : lists[it->second->bundles]) {
            auto bundle = GetBundle(index);
            if (bundle && seen.insert(bundle.get()).second) result.push_back(bundle);
        }
    }
    return result;
}

void Manifest::Remapping() {
    auto count = std::min(allAssetPaths.size(), assets.size());
    pathWithAssets.Assign(allAssetPaths, count, [](size_t i) { return static_cast<uint32_t>(i); });
}

} // namespace kx
