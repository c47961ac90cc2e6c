#pragma once

#include <cstdint>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct zip;

namespace kx {

struct PackagedEntry {
    uint64_t index = 0;
    std::string name;
    uint64_t size = 0;
    bool isDirectory = false;
};

// Random access to the entries of a zip archive holding packaged files. Subclasses decide which
// entries are indexed and how a requested path becomes an entry name. Main thread only.
class PackagedFileReader {
public:
    virtual ~PackagedFileReader();
    PackagedFileReader(const PackagedFileReader&) = delete;
    PackagedFileReader& operator=(const PackagedFileReader&) = delete;

    bool Contains(std::string_view pathOrName);
    std::optional<PackagedEntry> GetEntry(std::string_view pathOrName);
    std::unique_ptr<std::istream> GetInputStream(std::string_view pathOrName);
    // Null when absent; throws OverflowException for entries of 2 GiB or more.
    std::optional<std::vector<uint8_t>> ReadAll(std::string_view pathOrName);
    bool CopyFile(std::string_view srcName, std::string_view dest);
    bool CopyDirectory(std::string subPath, std::string_view dest);

    const std::string& AssetsPath() const { return m_assetsPath; }

protected:
    PackagedFileReader() = default;
    // Opens the archive and indexes the entries `Indexes` accepts; logs "<timingLabel> {seconds}".
    void Open(const std::string& archivePath, std::string assetsPath, std::string_view timingLabel);
    virtual bool Indexes(std::string_view entryName) const = 0;
    virtual std::string ToEntryName(std::string_view path) const = 0;

private:
    const std::string& EntryName(std::string_view pathOrName);
    std::optional<PackagedEntry> EntryAt(uint64_t index) const;
    // Destinations are taken inside the writable data directory unless they already name it.
    static std::string Destination(std::string_view dest);
    bool WriteEntry(uint64_t index, const std::string& destination, size_t chunkSize);

    struct ZipCloser {
        void operator()(zip* archive) const;
    };
    std::unique_ptr<zip, ZipCloser> m_zipFile;
    std::unordered_map<std::string, uint64_t> m_nameIndex;
    std::unordered_map<std::string, std::string> m_pathCache;
    std::string m_assetsPath;
};

} // namespace kx
