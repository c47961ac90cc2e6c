#include "src/sdk/FileUtils.h"

#include "src/content/ApkReader.h"
#include "src/util/text/Text.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace kx {

namespace fs = std::filesystem;

namespace {

bool StartsWith(std::string_view text, std::string_view prefix) {
    return !prefix.empty() && text.substr(0, prefix.size()) == prefix;
}

std::optional<std::vector<uint8_t>> ReadDisk(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

std::shared_ptr<FileUtils> FileUtils::Instance() {
    static const std::shared_ptr<FileUtils> instance = std::make_shared<FileUtils>();
    return instance;
}

FileUtils::FileUtils() {
    m_searchPathArray.push_back(text::PathCombine(engine::Application::dataPath(), "ResSource"));
}

void FileUtils::AddSearchPath(const std::string& path, bool front) {
    if (front) {
        if (m_searchPathArray.empty() || m_searchPathArray.front() != path)
            m_searchPathArray.insert(m_searchPathArray.begin(), path);
    } else if (m_searchPathArray.empty() || m_searchPathArray.back() != path) {
        m_searchPathArray.push_back(path);
    }
}

std::string FileUtils::FullPathForFilename(const Text& path) {
    if (!path) return "";
    std::string key = *path;
    std::replace(key.begin(), key.end(), '\\', '/');
    if (auto it = m_cachedEntries.find(key); it != m_cachedEntries.end()) return it->second;
    const std::string& streaming = engine::Application::streamingAssetsPath();
    if (StartsWith(key, "/") || (!streaming.empty() && key.find(streaming) != std::string::npos)) {
        if (!IsFileInSearchPath(key)) return "";
        m_cachedEntries[key] = key;
        return key;
    }
    for (const std::string& searchPath : m_searchPathArray) {
        std::string full = text::PathCombine(searchPath, key);
        if (IsFileInSearchPath(full)) {
            m_cachedEntries[key] = full;
            return full;
        }
    }
    return "";
}

bool FileUtils::IsFileExists(const Text& fileName) {
    return !FullPathForFilename(fileName).empty();
}

bool FileUtils::IsDirectoryExists(const Text& dirPath) const {
    std::error_code ec;
    return dirPath && fs::is_directory(*dirPath, ec);
}

bool FileUtils::IsFileInSearchPath(const std::string& fullPath) const {
    if (StartsWith(fullPath, engine::Application::persistentDataPath())) {
        std::error_code ec;
        return fs::is_regular_file(fullPath, ec);
    }
    return ApkReader::Instance().Contains(fullPath);
}

std::optional<std::vector<uint8_t>> FileUtils::GetDataFromFile(const Text& path) {
    const std::string full = FullPathForFilename(path);
    if (full.empty()) return std::nullopt;
    if (!StartsWith(full, engine::Application::streamingAssetsPath())) return ReadDisk(full);
    return ApkReader::Instance().ReadAll(full);
}

void FileUtils::Copy(const Text& srcPath, const Text& destPath) {
    if (!srcPath || !destPath) {
        engine::Debug::LogWarning("Source path or destination path can not null when copy");
        return;
    }
    if (*srcPath == *destPath) {
        engine::Debug::LogWarning("Source path and destination path can not same when copy : " + *srcPath);
        return;
    }
    if (StartsWith(*srcPath, engine::Application::persistentDataPath())) {
        std::error_code ec;
        if (!fs::is_regular_file(*srcPath, ec)) {
            engine::Debug::LogWarning("Source file not exists persistentDataPath : " + *srcPath);
            return;
        }
        if (const fs::path parent = fs::path(*destPath).parent_path(); !parent.empty())
            fs::create_directories(parent, ec);
        fs::copy_file(*srcPath, *destPath, fs::copy_options::overwrite_existing, ec);
        if (ec) engine::Debug::LogWarning("Copy " + *srcPath + " to " + *destPath + " failed: " + ec.message());
        return;
    }
    std::optional<std::vector<uint8_t>> bytes = ApkReader::Instance().ReadAll(*srcPath);
    if (!bytes) {
        engine::Debug::LogWarning("Source file not exists in the application package : " + *srcPath);
        return;
    }
    std::error_code ec;
    if (const fs::path parent = fs::path(*destPath).parent_path(); !parent.empty()) fs::create_directories(parent, ec);
    std::ofstream out(*destPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
}

std::string FileUtils::SubAndroidAssetsPath(const std::string& fullPath) const {
    const std::size_t skip = engine::Application::streamingAssetsPath().size();
    return skip >= fullPath.size() ? std::string() : fullPath.substr(skip);
}

void FileUtils::CreateDirectory(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
}

std::string FileUtils::GetWritablePath() const {
    return engine::Application::persistentDataPath();
}

void FileUtils::CleanDirectory(const std::string& dir) {
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return;
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        entries.push_back(entry.path());
    for (const fs::path& entry : entries) {
        if (fs::is_directory(fs::symlink_status(entry, ec))) {
            CleanDirectory(entry.string());
            fs::remove(entry, ec);
        } else {
            fs::remove(entry, ec);
        }
    }
}

void FileUtils::DeleteDirectory(const std::string& dir) {
    std::error_code ec;
    fs::remove_all(dir, ec);
}

void FileUtils::Rename(const std::string& oldName, const std::string& newName) {
    std::error_code ec;
    fs::rename(oldName, newName, ec);
    if (ec) engine::Debug::LogWarning("Rename " + oldName + " to " + newName + " failed: " + ec.message());
}

} // namespace kx
