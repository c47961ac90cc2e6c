#pragma once
// The installed application: a package file (a zip, as on a phone) or a plain directory with
// the same layout (development): app.json, the built-in scenes, "Resources/" (built-in
// assets, Resources::Load) and "assets/" (the streaming assets). See docs/formats.md,
// "Application package".
//
// Installing one sets the application paths: in package mode Application::dataPath() is the
// package file and streamingAssetsPath() is "jar:file://" + package + "!/assets"; in directory
// mode they are the directory and its "assets" folder. Reads are thread-safe.
#include "platform/engine/SceneSource.h"
#include "platform/engine/content/ZipReader.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::engine {

class ApplicationPackage {
public:
    // A zip file is opened as a package, a directory as an application directory; nullptr with
    // a reason otherwise (or when the zip is refused).
    static std::shared_ptr<ApplicationPackage> Open(const std::filesystem::path& path, std::string& error,
                                                    ZipLimits limits = {});
    // The installed package, or nullptr.
    static std::shared_ptr<ApplicationPackage> Current();
    // Main thread: makes `package` current and sets Application::dataPath and
    // streamingAssetsPath from it (nullptr only forgets the current one).
    static void Install(std::shared_ptr<ApplicationPackage> package);

    bool isPackage() const { return m_zip != nullptr; }
    // The package file or the directory.
    const std::filesystem::path& root() const { return m_root; }
    std::string dataPath() const { return m_root.string(); }
    std::string streamingAssetsPath() const;

    // Files by their path inside the application, e.g. "assets/gameconfig.json". Unsafe
    // names ("..", absolute) are never found. Read is bounded by maxBytes, by default the
    // small-file bound (app.json, settings.json, scenes): a larger file is an error.
    bool Has(std::string_view name) const;
    std::optional<std::string> Read(std::string_view name, std::string* error = nullptr) const;
    std::optional<std::string> Read(std::string_view name, std::string* error, uint64_t maxBytes) const;
    const ZipLimits& limits() const { return m_limits; }
    // Files under a folder ("Resources/"), recursively, sorted.
    std::vector<std::string> List(std::string_view folder) const;

    // The built-in scenes from (scene path, file inside the application) pairs, in build order.
    // A package's scene files are copied to `extractDir` first (the scene list reads files).
    std::shared_ptr<BuiltInSceneSource>
    BuiltInScenes(const std::vector<std::pair<std::string, std::string>>& scenes,
                  const std::filesystem::path& extractDir, std::string& error) const;

private:
    ApplicationPackage() = default;
    std::filesystem::path m_root;
    ZipLimits m_limits;
    std::unique_ptr<ZipReader> m_zip; // package mode
};

} // namespace kx::engine
