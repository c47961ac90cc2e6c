#pragma once
// Read-only access to a zip archive (bundles, the application package). Opening checks the
// whole central directory: an archive with an unsafe or duplicate entry name, too many entries
// or entries declared larger than the limits is refused as a whole. Reads are thread-safe
// (serialised per archive) and check each entry's length and CRC.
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
    // The entry's bytes; std::nullopt with a reason in error when absent, damaged or unreadable.
    std::optional<std::string> Read(std::string_view name, std::string* error = nullptr) const;
    std::optional<std::string> Read(const Entry& entry, std::string* error = nullptr) const;

private:
    ZipReader() = default;
    bool Index(Limits limits, std::string& error);

    struct Closer {
        void operator()(zip* archive) const;
    };
    std::string m_memory; // backing bytes of an archive opened from memory
    std::unique_ptr<zip, Closer> m_zip;
    std::vector<Entry> m_entries;
    std::unordered_map<std::string_view, size_t> m_byName;
    mutable std::mutex m_mutex;
};

} // namespace kx::engine
