#pragma once
// Read-only access to a zip archive (bundles, the application package). Opening checks the
// whole central directory: an archive with an unsafe or duplicate entry name, too many entries,
// entries declared larger than the limits or inflating far beyond any real content (a
// compression bomb) is refused as a whole. Reads are thread-safe (serialised per archive), check
// each entry's length and CRC, and take a bound that fits what the entry is for: small files
// (settings, descriptions, scenes, templates) are read up to ZipLimits::maxSmallFile.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace kx::engine {

struct ZipLimits {
    uint64_t maxEntries = 1'000'000;
    uint64_t maxEntrySize = uint64_t{1} << 30; // bytes, uncompressed
    // Entries from this size on may inflate at most maxRatio times their stored size. Real
    // content (text, meshes, images) stays far below; a bomb is far above. Smaller entries
    // cost little, and those read whole are bounded by maxSmallFile.
    uint64_t ratioCheckedFrom = uint64_t{8} << 20;
    uint64_t maxRatio = 200;
    // The bound for files that are read whole and parsed: settings, the application
    // description, scenes, templates, UI descriptions.
    uint64_t maxSmallFile = uint64_t{4} << 20;
};

class ZipReader {
public:
    using Limits = ZipLimits;
    struct Entry {
        std::string name;
        uint64_t size = 0; // uncompressed, as declared
        uint64_t index = 0;
    };

    // nullptr with a reason in error when the file is missing, not a zip or refused.
    static std::unique_ptr<ZipReader> OpenFile(const std::filesystem::path& path, std::string& error,
                                               Limits limits = {});
    static std::unique_ptr<ZipReader> OpenMemory(std::string bytes, std::string& error, Limits limits = {});
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    // File entries in archive order; directory entries are left out.
    const std::vector<Entry>& entries() const { return m_entries; }
    const Entry* Find(std::string_view name) const;
    // The entry's bytes; std::nullopt with a reason in error when absent, damaged, unreadable or
    // larger than maxBytes.
    std::optional<std::string> Read(std::string_view name, std::string* error = nullptr,
                                    uint64_t maxBytes = UINT64_MAX) const;
    std::optional<std::string> Read(const Entry& entry, std::string* error = nullptr,
                                    uint64_t maxBytes = UINT64_MAX) const;
    // Streams the entry into the file at target (written beside it, then renamed into place),
    // so a large entry is never held whole. Nothing is left at target on failure.
    bool CopyTo(const Entry& entry, const std::filesystem::path& target, std::string* error = nullptr,
                uint64_t maxBytes = UINT64_MAX) const;
    const Limits& limits() const { return m_limits; }

private:
    ZipReader() = default;
    bool Index(Limits limits, std::string& error);

    struct Closer {
        void operator()(zip* archive) const;
    };
    Limits m_limits;
    std::string m_memory; // backing bytes of an archive opened from memory
    std::unique_ptr<zip, Closer> m_zip;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string_view, size_t> m_byName;
    mutable std::mutex m_mutex;
};

} // namespace kx::engine
