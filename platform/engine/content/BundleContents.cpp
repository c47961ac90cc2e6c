/*
 * Opens a bundle from a file, a jar URL or memory and turns it into a checked, searchable object.
 * Each route first yields a ZipReader and then passes through FromZip, which parses the index,
 * confirms that the archive holds each listed asset and builds the name table that Find uses. The
 * object is handed out as const only after all of this has succeeded, so callers do not see a
 * half-built bundle.
 */
#include "platform/engine/content/BundleContents.h"

#include "platform/engine/Application.h"
#include "platform/engine/Ascii.h"
#include "platform/engine/content/JarUrl.h"

#include <fmt/format.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>

namespace kx::engine {

namespace {

// The index is small; a huge declared size means a hostile or foreign file.
constexpr uint64_t kMaxIndexSize = 64ull << 20;

// Opens the outer package, finds the bundle's entry and makes a second ZipReader over that entry's
// content. The size decides whether the content goes through memory or through a temporary copy.
std::unique_ptr<ZipReader> OpenPackagedBundle(const std::string& url, std::string& why) {
    auto jar = SplitJarUrl(url, &why);
    auto package = jar ? ZipReader::OpenFile(jar->package, why) : nullptr;
    if (!package) return nullptr;
    const ZipReader::Entry* entry = package->Find(jar->entry);
    if (!entry) {
        why = fmt::format("{0} has no entry {1}", jar->package, jar->entry);
        return nullptr;
    }
    const std::string cacheRoot = Application::temporaryCachePath();
    // Without a cache directory there is nowhere to put a copy, so even a large entry takes the
    // memory route, still subject to Read's own result.
    if (entry->size <= package->limits().maxSmallFile || cacheRoot.empty()) {
        auto bytes = package->Read(*entry, &why);
        return bytes ? ZipReader::OpenMemory(std::move(*bytes), why) : nullptr;
    }
    // The process id separates processes sharing the cache directory, and the atomic counter
    // separates threads and repeated opens within one process.
    static std::atomic<unsigned> serial{0};
    const auto copy = std::filesystem::path(cacheRoot) / "PackagedBundles" /
                      fmt::format("{0}-{1}.bundle", ::getpid(), serial++);
    if (!package->CopyTo(*entry, copy, &why)) return nullptr;
    auto zip = ZipReader::OpenFile(copy, why);
    std::error_code ec;
    // Runs whether or not the open succeeded. The reader goes on using the unlinked file through
    // its open handle, and the ignored error code means a failed delete does not fail the bundle.
    std::filesystem::remove(copy, ec);
    return zip;
}

std::string_view FileName(std::string_view path) {
    size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

} // namespace

// Cuts only the last extension. A dot in first place does not start one, so ".config" stays whole.
std::string AssetNameFromPath(std::string_view path) {
    std::string_view file = FileName(path);
    size_t dot = file.rfind('.');
    return std::string(dot == std::string_view::npos || dot == 0 ? file : file.substr(0, dot));
}

std::shared_ptr<const BundleContents> BundleContents::Open(const std::string& path, std::string& error) {
    if (!IsJarUrl(path)) {
        auto zip = ZipReader::OpenFile(path, error);
        return zip ? FromZip(std::move(zip), path, error) : nullptr;
    }
    // Zip entries cannot be opened in place: a small bundle inside the application package is
    // read whole, a large one is streamed to a private file (unlinked once open, so nothing
    // stays behind) and opened from there, never held in memory.
    std::string why;
    auto zip = OpenPackagedBundle(path, why);
    if (!zip) {
        error = fmt::format("{0}: {1}", path, why);
        return nullptr;
    }
    return FromZip(std::move(zip), path, error);
}

std::shared_ptr<const BundleContents> BundleContents::OpenMemory(std::string bytes, std::string& error) {
    auto zip = ZipReader::OpenMemory(std::move(bytes), error);
    return zip ? FromZip(std::move(zip), "<memory>", error) : nullptr;
}

std::shared_ptr<const BundleContents> BundleContents::FromZip(std::unique_ptr<ZipReader> zip,
                                                              std::string path, std::string& error) {
    const ZipReader::Entry* indexEntry = zip->Find(kBundleIndexEntry);
    if (!indexEntry) {
        error = fmt::format("{0} is not an asset bundle (it has no {1})", path, kBundleIndexEntry);
        return nullptr;
    }
    // Tested on the declared size before Read, so an oversized index is refused without unpacking
    // it.
    if (indexEntry->size > kMaxIndexSize) {
        error = fmt::format("{0}: the bundle index declares {1} bytes", path, indexEntry->size);
        return nullptr;
    }
    std::string why;
    auto json = zip->Read(*indexEntry, &why);
    std::optional<BundleIndex> index = json ? BundleIndex::Parse(*json, why) : std::nullopt;
    if (!index) {
        error = fmt::format("{0}: {1}", path, why);
        return nullptr;
    }
    // Done once here, so that an index and archive that disagree fail at open rather than at a
    // later asset load.
    for (const auto& asset : index->assets) {
        if (!zip->Find(asset.path)) {
            error = fmt::format("{0}: the index lists \"{1}\", which the archive does not hold", path,
                                asset.path);
            return nullptr;
        }
    }
    auto contents = std::shared_ptr<BundleContents>(new BundleContents());
    // The path is moved only now because the error messages above still need it.
    contents->m_path = std::move(path);
    contents->m_zip = std::move(zip);
    contents->m_index = std::move(*index);
    // Full paths first, so a full path always wins over another asset's short name.
    const auto& assets = contents->m_index.assets;
    for (int i = 0; i < static_cast<int>(assets.size()); ++i)
        contents->m_byName[ToLowerAscii(assets[i].path)] = i;
    // try_emplace keeps what is already there, so among equal short names the first listed asset
    // wins. With "a/x.png" at 0 and "b/x.png" at 1, both "x.png" and "x" give 0, and the second
    // asset is reached by its full path.
    for (int i = 0; i < static_cast<int>(assets.size()); ++i) {
        contents->m_byName.try_emplace(ToLowerAscii(FileName(assets[i].path)), i);
        contents->m_byName.try_emplace(ToLowerAscii(AssetNameFromPath(assets[i].path)), i);
    }
    return contents;
}

// Lower-cases the query just as the keys were lower-cased; the two must stay in step or lookups
// miss.
int BundleContents::Find(std::string_view name) const {
    auto it = m_byName.find(ToLowerAscii(name));
    return it == m_byName.end() ? -1 : it->second;
}

} // namespace kx::engine
