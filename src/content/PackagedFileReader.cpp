/*
 * Finds and extracts entries of a zip archive by path. Open, called by a subclass, records the
 * accepted entry names with their archive indexes; later requests turn a path into an entry name,
 * look that up and open the entry by its index. Contents can be streamed, read whole or copied to
 * disk. If the archive does not open, the name index stays empty, so lookups find nothing and the
 * null archive handle is not reached.
 */
#include "src/content/PackagedFileReader.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "src/content/SafeName.h"
#include "src/util/text/Text.h"

#include <fmt/format.h>
#include <zip.h>

#include <array>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>

namespace kx {

namespace {

// A read-only stream over one archive entry.
class EntryStreamBuf : public std::streambuf {
public:
    // Takes ownership of the opened entry and closes it on destruction. The entry reads from the
    // reader's archive, so the stream must not be used after the reader is gone.
    explicit EntryStreamBuf(zip_file_t* file) : m_file(file) {}
    ~EntryStreamBuf() override { zip_fclose(m_file); }

protected:
    int_type underflow() override {
        if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
        auto n = zip_fread(m_file, m_buffer.data(), m_buffer.size());
        // Both the end of the entry and a read error end the stream; a caller cannot tell them
        // apart here.
        if (n <= 0) return traits_type::eof();
        setg(m_buffer.data(), m_buffer.data(), m_buffer.data() + n);
        return traits_type::to_int_type(*gptr());
    }

private:
    zip_file_t* m_file;
    std::array<char, 8192> m_buffer;
};

class EntryStream : public std::istream {
public:
    // The base is built before m_buf exists, so it starts with a null buffer. Setting the real one
    // afterwards also clears the bad state that the null buffer caused.
    explicit EntryStream(zip_file_t* file) : std::istream(nullptr), m_buf(file) { rdbuf(&m_buf); }

private:
    EntryStreamBuf m_buf;
};

} // namespace

void PackagedFileReader::ZipCloser::operator()(zip* archive) const {
    zip_discard(archive);
}

PackagedFileReader::~PackagedFileReader() = default;

void PackagedFileReader::Open(const std::string& archivePath, std::string assetsPath,
                              std::string_view timingLabel) {
    auto started = std::chrono::steady_clock::now();
    // Stored before the indexing loop so that an Indexes override can already use AssetsPath.
    // Indexes is virtual, which is why the subclass constructor calls Open rather than the base
    // constructor.
    m_assetsPath = std::move(assetsPath);
    int error = 0;
    m_zipFile.reset(zip_open(archivePath.c_str(), ZIP_RDONLY, &error));
    if (!m_zipFile) {
        zip_error_t ze;
        zip_error_init_with_code(&ze, error);
        engine::Debug::LogError(fmt::format("Unable to open {0}: {1}", archivePath, zip_error_strerror(&ze)));
        zip_error_fini(&ze);
    } else {
        auto count = zip_get_num_entries(m_zipFile.get(), 0);
        for (zip_int64_t i = 0; i < count; ++i) {
            const char* name = zip_get_name(m_zipFile.get(), static_cast<zip_uint64_t>(i), 0);
            // The emplace keeps the first entry when the archive repeats a name.
            if (name && Indexes(name)) m_nameIndex.emplace(name, static_cast<uint64_t>(i));
        }
    }
    std::chrono::duration<float> took = std::chrono::steady_clock::now() - started;
    engine::Debug::Log(fmt::format("{0} {1}", timingLabel, text::FormatFloat(took.count())));
}

const std::string& PackagedFileReader::EntryName(std::string_view pathOrName) {
    std::string key(pathOrName);
    auto it = m_pathCache.find(key);
    // ToEntryName runs once per distinct path, and an empty result is cached too. The returned
    // reference survives later insertions, since unordered_map does not move its elements.
    if (it == m_pathCache.end()) it = m_pathCache.emplace(key, ToEntryName(pathOrName)).first;
    return it->second;
}

std::optional<PackagedEntry> PackagedFileReader::EntryAt(uint64_t index) const {
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(m_zipFile.get(), index, 0, &st) != 0) return std::nullopt;
    PackagedEntry entry;
    entry.index = index;
    entry.name = st.name ? st.name : "";
    // An entry whose size the archive does not report counts as 0 bytes. Zip directories are
    // recognised by the trailing slash of their name.
    entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
    entry.isDirectory = !entry.name.empty() && entry.name.back() == '/';
    return entry;
}

bool PackagedFileReader::Contains(std::string_view pathOrName) {
    return m_nameIndex.contains(EntryName(pathOrName));
}

std::optional<PackagedEntry> PackagedFileReader::GetEntry(std::string_view pathOrName) {
    auto it = m_nameIndex.find(EntryName(pathOrName));
    if (it == m_nameIndex.end()) return std::nullopt;
    return EntryAt(it->second);
}

std::unique_ptr<std::istream> PackagedFileReader::GetInputStream(std::string_view pathOrName) {
    auto entry = GetEntry(pathOrName);
    if (!entry) return nullptr;
    zip_file_t* file = zip_fopen_index(m_zipFile.get(), entry->index, 0);
    if (!file) return nullptr;
    return std::make_unique<EntryStream>(file);
}

std::optional<std::vector<uint8_t>> PackagedFileReader::ReadAll(std::string_view pathOrName) {
    auto entry = GetEntry(pathOrName);
    if (!entry) return std::nullopt;
    // The limit is 2147483648 bytes, so an entry of 2147483647 still passes. It is tested before
    // the buffer is allocated.
    if (entry->size >= (uint64_t{1} << 31))
        throw OverflowException(fmt::format("Entry {0} of {1} bytes is too large", entry->name, entry->size));
    zip_file_t* file = zip_fopen_index(m_zipFile.get(), entry->index, 0);
    if (!file) return std::nullopt;
    std::vector<uint8_t> bytes(entry->size);
    auto n = bytes.empty() ? 0 : zip_fread(file, bytes.data(), bytes.size());
    zip_fclose(file);
    // A short read returns nothing rather than a partly filled buffer.
    if (n < 0 || static_cast<uint64_t>(n) != entry->size) return std::nullopt;
    return bytes;
}

std::string PackagedFileReader::Destination(std::string_view dest) {
    std::string dataDir = engine::Application::persistentDataPath();
    // With data directory "/data/app", "maps/a.bin" becomes "/data/app/maps/a.bin", while a path
    // that already contains "/data/app" is used unchanged.
    if (dest.find(dataDir) != std::string_view::npos) return std::string(dest);
    return (std::filesystem::path(dataDir) / dest).string();
}

bool PackagedFileReader::WriteEntry(uint64_t index, const std::string& destination, size_t chunkSize) {
    zip_file_t* file = zip_fopen_index(m_zipFile.get(), index, 0);
    if (!file) return false;
    std::error_code ec;
    auto parent = std::filesystem::path(destination).parent_path();
    // An error here is not reported by itself: the file then fails to open, the loop below does
    // not run and the function returns false.
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    std::ofstream out(destination, std::ios::binary | std::ios::trunc);
    std::vector<char> chunk(chunkSize);
    zip_int64_t n;
    while (out && (n = zip_fread(file, chunk.data(), chunk.size())) > 0)
        out.write(chunk.data(), n);
    zip_fclose(file);
    return static_cast<bool>(out.flush());
}

bool PackagedFileReader::CopyFile(std::string_view srcName, std::string_view dest) {
    auto entry = GetEntry(srcName);
    if (!entry || entry->isDirectory) return false;
    return WriteEntry(entry->index, Destination(dest), 81920);
}

bool PackagedFileReader::CopyDirectory(std::string subPath, std::string_view dest) {
    if (subPath.empty()) return false;
    // The slash keeps "lua" from also matching "luajit/x". `subPath` is an entry name already and
    // does not pass through ToEntryName, unlike the source of CopyFile.
    if (subPath.back() != '/') subPath += '/';
    auto it = m_nameIndex.find(subPath);
    if (it == m_nameIndex.end()) return false;
    auto root = Destination(dest);
    auto count = static_cast<uint64_t>(zip_get_num_entries(m_zipFile.get(), 0));
    // Relies on the directory having its own entry, followed directly by its contents. With 4
    // "lua/", 5 "lua/a.lua" and 6 "res/", copying "lua" handles 4 and 5 and stops at 6.
    for (uint64_t i = it->second; i < count; ++i) {
        auto entry = EntryAt(i);
        if (!entry || !entry->name.starts_with(subPath)) break;
        // Entry names come from the archive; none may leave the destination.
        if (!IsSafeRelativeName(entry->name)) {
            engine::Debug::LogWarning(fmt::format("Skip unsafe entry {0}", entry->name));
            continue;
        }
        // The whole entry name is kept, so "lua/a.lua" lands in "lua/a.lua" below the destination,
        // not in "a.lua".
        auto destination = (std::filesystem::path(root) / entry->name).string();
        std::error_code ec;
        if (std::filesystem::is_directory(destination, ec)) continue;
        if (entry->isDirectory)
            std::filesystem::create_directories(destination, ec);
        else
            WriteEntry(entry->index, destination, 8192);
    }
    return true;
}

} // namespace kx
