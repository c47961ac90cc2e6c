#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx {

// A small file service for the scripts: search paths with a cache of resolved names, whole-file
// reads (also from inside the application package), copies and directory chores. Main thread
// only; the name cache has no lock.
class FileUtils {
public:
    using Text = std::optional<std::string>;

    static std::shared_ptr<FileUtils> Instance();

    const std::vector<std::string>& SearchPathArray() const { return m_searchPathArray; }
    // front: insert at the head unless it is the head already; else append unless it is the last.
    void AddSearchPath(const std::string& path, bool front);
    // The full path of a name ("" when not found). Found names are cached; others are not.
    std::string FullPathForFilename(const Text& path);
    bool IsFileExists(const Text& fileName);
    bool IsDirectoryExists(const Text& dirPath) const;
    // A path under the persistent data path is a disk file; any other is looked up in the
    // application package.
    bool IsFileInSearchPath(const std::string& fullPath) const;
    std::optional<std::vector<uint8_t>> GetDataFromFile(const Text& path);
    void PurgeCachedEntries() { m_cachedEntries.clear(); }
    void Copy(const Text& srcPath, const Text& destPath);
    std::string SubAndroidAssetsPath(const std::string& fullPath) const;
    void CreateDirectory(const std::string& path);
    std::string GetWritablePath() const;
    void CleanDirectory(const std::string& dir);
    void DeleteDirectory(const std::string& dir);
    void Rename(const std::string& oldName, const std::string& newName);

    FileUtils();

private:
    std::unordered_map<std::string, std::string> m_cachedEntries;
    std::vector<std::string> m_searchPathArray;
};

} // namespace kx
