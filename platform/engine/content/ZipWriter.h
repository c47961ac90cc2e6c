#pragma once
// Deterministic zip writing: entries sorted by name, one fixed timestamp and fixed attributes,
// so the same input always gives the same bytes (and so the same CRC32 and hash).
#include <filesystem>
#include <string>
#include <vector>

namespace kx::engine {

class ZipWriter {
public:
    void Add(std::string name, std::string bytes);
    // The file is read when Write runs.
    void AddFile(std::string name, std::filesystem::path file);

    // Writes the archive (through a temporary file renamed over path; parent directories are
    // created). False with a reason when an entry name is unsafe or taken twice, a file cannot
    // be read or the archive cannot be written.
    bool Write(const std::filesystem::path& path, std::string& error) const;

private:
    struct Item {
        std::string name;
        std::string bytes;
        std::filesystem::path file; // empty for in-memory items
    };
    std::vector<Item> m_items;
};

} // namespace kx::engine
