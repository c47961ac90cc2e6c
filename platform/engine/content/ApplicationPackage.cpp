/*
 * Reads application files by name from either a zip or a directory. Open makes the choice once: a
 * non-null m_zip means package mode, and the reading methods branch on that. Single names must
 * pass IsSafeEntryName before either kind of storage is touched. Install publishes one package for
 * the whole process behind a mutex, and Current hands out shared ownership of it.
 */
#include "platform/engine/content/ApplicationPackage.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/content/EntryName.h"

#include <fmt/format.h>

#include <algorithm>
#include <mutex>

namespace kx::engine {

namespace {

std::mutex& CurrentMutex() {
    static std::mutex mutex;
    return mutex;
}

// Hold CurrentMutex while reading or assigning through this reference; the function itself does
// not lock.
std::shared_ptr<ApplicationPackage>& CurrentPackage() {
    static std::shared_ptr<ApplicationPackage> current;
    return current;
}

} // namespace

std::shared_ptr<ApplicationPackage> ApplicationPackage::Open(const std::filesystem::path& path,
                                                             std::string& error, ZipLimits limits) {
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<ApplicationPackage> package(new ApplicationPackage());
    package->m_limits = limits;
    // An absolute root keeps later reads independent of the working directory. The error_code
    // overloads report file system failures without throwing.
    std::error_code ec;
    package->m_root = std::filesystem::absolute(path, ec).lexically_normal();
    if (std::filesystem::is_directory(package->m_root, ec)) return package;
    if (!std::filesystem::is_regular_file(package->m_root, ec)) {
        error = fmt::format("no application package or directory at {0}", path.string());
        return nullptr;
    }
    package->m_zip = ZipReader::OpenFile(package->m_root, error, limits);
    return package->m_zip ? package : nullptr;
}

// The caller gets its own reference, so a package in use stays alive after Install replaces it.
std::shared_ptr<ApplicationPackage> ApplicationPackage::Current() {
    std::lock_guard lock(CurrentMutex());
    return CurrentPackage();
}

void ApplicationPackage::Install(std::shared_ptr<ApplicationPackage> package) {
    KX_ASSERT_MAIN_THREAD();
    // The paths are set before the package becomes current, so a thread that sees it through
    // Current() does not precede them. A null package leaves the paths as they were.
    if (package) {
        Application::SetDataPath(package->dataPath());
        Application::SetStreamingAssetsPath(package->streamingAssetsPath());
    }
    std::lock_guard lock(CurrentMutex());
    CurrentPackage() = std::move(package);
}

std::string ApplicationPackage::streamingAssetsPath() const {
    if (isPackage()) return "jar:file://" + m_root.string() + "!/assets";
    return (m_root / "assets").string();
}

bool ApplicationPackage::Has(std::string_view name) const {
    if (!IsSafeEntryName(name)) return false;
    if (isPackage()) return m_zip->Find(name) != nullptr;
    std::error_code ec;
    return std::filesystem::is_regular_file(m_root / std::string(name), ec);
}

std::optional<std::string> ApplicationPackage::Read(std::string_view name, std::string* error) const {
    return Read(name, error, m_limits.maxSmallFile);
}

std::optional<std::string> ApplicationPackage::Read(std::string_view name, std::string* error,
                                                    uint64_t maxBytes) const {
    // A trailing slash names a folder, which has no contents to return.
    if (!IsSafeEntryName(name) || name.back() == '/') {
        if (error) *error = fmt::format("\"{0}\" is not a file name inside the application", name);
        return std::nullopt;
    }
    if (isPackage()) return m_zip->Read(name, error, maxBytes);
    std::error_code ec;
    const auto size = std::filesystem::file_size(m_root / std::string(name), ec);
    // The size is checked before loading, so an oversized file never fills memory; exactly
    // maxBytes is still allowed. A failed size query is passed over here, and the read below then
    // decides the outcome.
    if (!ec && size > maxBytes) {
        if (error)
            *error = fmt::format("{0} holds {1} bytes, more than the {2} allowed for it",
                                 (m_root / std::string(name)).string(), size, maxBytes);
        return std::nullopt;
    }
    auto bytes = ReadWholeFile(m_root / std::string(name));
    if (!bytes && error) *error = fmt::format("cannot read {0}", (m_root / std::string(name)).string());
    return bytes;
}

std::vector<std::string> ApplicationPackage::List(std::string_view folder) const {
    std::string prefix(folder);
    // The slash limits matches to the folder itself: "Resources" must not match
    // "ResourcesOld/a.png". An empty folder name stays empty and lists everything.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    std::vector<std::string> names;
    if (isPackage()) {
        for (const auto& entry : m_zip->entries())
            if (entry.name.starts_with(prefix)) names.push_back(entry.name);
    } else {
        std::error_code ec;
        auto base = m_root / prefix;
        // A missing folder sets ec, so the loop does not run and the list is empty. An error while
        // advancing ends the walk with the names found so far.
        for (auto it = std::filesystem::recursive_directory_iterator(base, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            // The path is made relative and prefixed again so names look as they do in a zip:
            // ui/a.png below Resources becomes "Resources/ui/a.png".
            if (it->is_regular_file(ec))
                names.push_back(prefix + it->path().lexically_relative(base).generic_string());
        }
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

std::shared_ptr<BuiltInSceneSource>
ApplicationPackage::BuiltInScenes(const std::vector<std::pair<std::string, std::string>>& scenes,
                                  const std::filesystem::path& extractDir, std::string& error) const {
    std::vector<BuiltInSceneSource::Entry> entries;
    for (const auto& [scenePath, file] : scenes) {
        // One bad scene fails the whole list. Files already extracted for earlier scenes stay on
        // disk.
        if (!IsSafeEntryName(file) || !Has(file)) {
            error = fmt::format("scene file \"{0}\" is not inside the application", file);
            return nullptr;
        }
        if (!isPackage()) {
            entries.push_back({scenePath, (m_root / file).string()});
            continue;
        }
        // This overload applies the small-file limit to scenes. The copy keeps its relative path
        // below extractDir, so equal file names in different folders do not collide.
        auto bytes = Read(file, &error);
        auto target = extractDir / file;
        if (!bytes || !WriteFileAtomically(target, *bytes, &error)) return nullptr;
        entries.push_back({scenePath, target.string()});
    }
    // Entries keep the order of the given pairs, which is the build order that scene indices rely
    // on.
    return std::make_shared<BuiltInSceneSource>(std::move(entries));
}

} // namespace kx::engine
