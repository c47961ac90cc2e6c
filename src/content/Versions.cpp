/*
 * Maps bundle and asset names to local paths or server URLs, and keeps the ordered manifest list
 * those lookups walk. InitializeOnLoad fills the content roots and factories, and path building
 * and the Create methods depend on it unless they were set by hand. Load adds manifests in order,
 * and that order decides which one answers: GetAsset takes the first match, GetDependencies the
 * last. Resolved bundle locations are cached in a static map, which has to be updated when files
 * come or go.
 */
#include "src/content/Versions.h"

#include "platform/engine/Application.h"
#include "platform/engine/Exceptions.h"
#include "src/content/Download.h"
#include "src/content/Loadable.h"
#include "src/content/Logger.h"
#include "src/content/ManifestFile.h"
#include "src/util/text/Text.h"

#include <filesystem>
#include <unordered_set>

namespace kx {

namespace {
constexpr std::string_view kSceneSuffix = ".scene";

std::string Join(std::string_view root, std::string_view file) {
    std::string out;
    out.reserve(root.size() + 1 + file.size());
    out.append(root).append(1, '/').append(file);
    return out;
}
} // namespace

std::string Versions::GetPlatformName() {
    using engine::RuntimePlatform;
    // Editors and the OSX player fall to the default, so there the default download URL contains
    // "Unsupported" unless PlatformName is set before InitializeOnLoad.
    switch (engine::Application::platform()) {
    case RuntimePlatform::Android:
        return "Android";
    case RuntimePlatform::IPhonePlayer:
        return "iOS";
    case RuntimePlatform::WindowsPlayer:
        return "Windows";
    case RuntimePlatform::WebGLPlayer:
        return "WebGL";
    default:
        return "Unsupported";
    }
}

std::string Versions::GetPlayerDataPath(std::string_view file) {
    return Join(PlayerDataPath, file);
}

std::string Versions::GetPlayerDataURL(std::string_view file) {
    return LocalProtocol + Join(PlayerDataPath, file);
}

std::string Versions::GetDownloadDataPath(std::string_view file) {
    return Join(DownloadDataPath, file);
}

std::string Versions::GetDownloadDataSystemPath(std::string_view file) {
    return (std::filesystem::path(DownloadDataPath) / std::filesystem::path(file)).string();
}

std::string Versions::GetTemporaryPath(std::string_view file) {
    auto path = Join(engine::Application::temporaryCachePath(), file);
    // `file` may contain folders, so the parent is created for a caller that wants to write there.
    // A failure to create it is swallowed and the path is returned all the same.
    auto dir = std::filesystem::path(path).parent_path();
    std::error_code ec;
    if (!dir.empty() && !std::filesystem::exists(dir, ec)) std::filesystem::create_directories(dir, ec);
    return path;
}

std::string Versions::GetDownloadURL(const std::string& file) {
    if (getDownloadURL) {
        auto url = getDownloadURL(file);
        if (!url.empty()) return url;
    }
    // DownloadURL must end with its own slash, as none is added: "cdn/" with "Android" and
    // "a.bundle" gives "cdn/Android/a.bundle".
    return DownloadURL + PlatformName + "/" + file;
}

std::string Versions::GetBundlePathOrURL(const std::string& name) {
    // A cached answer is given without looking at the disk. A bundle downloaded after its URL was
    // cached still resolves to the URL until the entry is replaced or the map cleared.
    if (auto it = BundleWithPathOrUrLs.find(name); it != BundleWithPathOrUrLs.end()) return it->second;
    std::string answer;
    for (const auto& manifest : Manifests) {
        if (!manifest->GetBundle(std::string_view(name))) continue;
        if (manifest->includeInBuild) {
            answer = GetPlayerDataPath(name);
            break;
        }
        auto path = GetDownloadDataPath(name);
        std::error_code ec;
        // Only existence counts here, not length. When the file is absent the walk goes on, since
        // a later manifest may hold the same bundle as built in.
        if (std::filesystem::exists(path, ec)) {
            answer = std::move(path);
            break;
        }
    }
    if (answer.empty()) answer = GetDownloadURL(name);
    BundleWithPathOrUrLs.insert_or_assign(name, answer);
    return answer;
}

void Versions::SetBundlePathOrURl(const std::string& name, const std::string& pathOrURL) {
    BundleWithPathOrUrLs.insert_or_assign(name, pathOrURL);
}

void Versions::GetActualPath(std::string& path) {
    // Keys are short names; a path that is no key stays as it is, so full paths pass through.
    if (auto it = nameWithPaths.find(path); it != nameWithPaths.end()) path = it->second;
}

std::string Versions::CustomLoadPath(const std::string& assetPath) {
    return customLoadPath ? customLoadPath(assetPath) : std::string();
}

void Versions::InitializeOnLoad() {
    // Values set earlier are kept, while LocalProtocol and Download::DataDirectory are assigned on
    // each call.
    if (!FuncCreateAsset) FuncCreateAsset = DefaultCreateAsset;
    if (!FuncCreateScene) FuncCreateScene = DefaultCreateScene;
    if (!FuncCreateManifest) FuncCreateManifest = &ManifestFile::Create;
    if (PlatformName.empty()) PlatformName = GetPlatformName();
    if (PlayerDataPath.empty()) PlayerDataPath = engine::Application::streamingAssetsPath() + "/Bundles";
    if (DownloadDataPath.empty()) DownloadDataPath = engine::Application::persistentDataPath() + "/Bundles";
    using engine::RuntimePlatform;
    switch (engine::Application::platform()) {
    case RuntimePlatform::OSXEditor:
    case RuntimePlatform::OSXPlayer:
    case RuntimePlatform::IPhonePlayer:
        LocalProtocol = "file://";
        break;
    case RuntimePlatform::WindowsEditor:
    case RuntimePlatform::WindowsPlayer:
        LocalProtocol = "file:///";
        break;
    default:
        LocalProtocol.clear();
        break;
    }
    std::error_code ec;
    if (!std::filesystem::exists(DownloadDataPath, ec))
        std::filesystem::create_directories(DownloadDataPath, ec);
    Download::DataDirectory = DownloadDataPath;
}

void Versions::Load(const std::string& path, std::shared_ptr<Manifest> manifest) {
    // Reloading a known path puts the new manifest into the old slot under the old id, so `id`
    // stays the index into Manifests and the lookup order doesn't change.
    if (auto it = PathWithManifests.find(path); it != PathWithManifests.end()) {
        manifest->id = it->second->id;
        Manifests[static_cast<size_t>(manifest->id)] = manifest;
        it->second = std::move(manifest);
        return;
    }
    manifest->name = std::string(text::FileName(path));
    // Must be read before push_back: with two manifests loaded, the new one gets id 2 and lands at
    // index 2.
    manifest->id = static_cast<int32_t>(Manifests.size());
    Manifests.push_back(manifest);
    PathWithManifests.emplace(path, manifest);
    if (!customLoadPath) return;
    for (std::string_view path : manifest->allAssetPaths) {
        std::string assetPath(path);
        auto shortName = customLoadPath(assetPath);
        if (shortName.empty()) continue;
        // The first asset to claim a short name keeps it. A different asset with the same short
        // name only causes a warning and stays reachable by its full path.
        auto [it, added] = nameWithPaths.emplace(shortName, assetPath);
        if (added) {
            Logger::I("Addressable Asset {0} by {1}", assetPath, shortName);
        } else if (it->second != assetPath) {
            Logger::W("{0} already exist {1}", shortName, it->second);
        }
    }
}

std::string Versions::ManifestsVersion() {
    std::string out;
    for (const auto& manifest : Manifests) {
        if (!out.empty()) out += '\n';
        out += manifest->name + "-" + (manifest->includeInBuild ? "builtin" : "server") + "-" +
               std::to_string(manifest->version);
    }
    return out;
}

std::shared_ptr<const AssetInfo> Versions::GetAsset(std::string& path) {
    // Rewrites the caller's string, which holds the full path afterwards.
    GetActualPath(path);
    for (const auto& manifest : Manifests)
        if (const AssetInfo* asset = manifest->GetAsset(path)) return {manifest, asset};
    return nullptr;
}

bool Versions::GetDependencies(const std::string& assetPath, BundleInfoPtr& bundle,
                               std::vector<BundleInfoPtr>& dependencies) {
    // Walks from the back, so a manifest loaded later overrides an earlier one for the same asset.
    // Short names are not resolved here; the caller passes the full path.
    for (auto it = Manifests.rbegin(); it != Manifests.rend(); ++it) {
        const auto& manifest = *it;
        const AssetInfo* asset = manifest->GetAsset(assetPath);
        if (!asset) continue;
        bundle = manifest->GetBundle(asset->bundle);
        // The result tells that the asset was found; `bundle` can still be null, and then the
        // dependencies are empty.
        dependencies = bundle ? manifest->GetDependencies(*bundle) : std::vector<BundleInfoPtr>{};
        return true;
    }
    bundle = nullptr;
    dependencies.clear();
    return false;
}

std::vector<BundleInfoPtr> Versions::GetBundlesWithGroups(const std::vector<std::string>& groupNames) {
    std::unordered_set<std::string> excluded;
    std::vector<BundleInfoPtr> result;
    for (const auto& manifest : Manifests) {
        // Built-in names are collected during the same walk, so they exclude only bundles of
        // manifests that come after them. The built-in manifests therefore have to stand first in
        // the list.
        if (manifest->includeInBuild) {
            for (const auto& bundle : manifest->bundles)
                excluded.insert(bundle->name);
            continue;
        }
        for (auto& bundle : manifest->GetBundlesWithGroups(groupNames))
            if (bundle && !excluded.contains(bundle->name)) result.push_back(std::move(bundle));
    }
    return result;
}

std::vector<std::string> Versions::GetAllAssetPaths() {
    std::vector<std::string> paths;
    // The views point into the manifests' text, not into `paths`, whose strings may move as it
    // grows.
    std::unordered_set<std::string_view> seen;
    for (const auto& manifest : Manifests)
        for (std::string_view path : manifest->allAssetPaths)
            if (seen.insert(path).second) paths.emplace_back(path);
    return paths;
}

std::vector<std::string> Versions::Scenes() {
    auto paths = GetAllAssetPaths();
    std::erase_if(paths, [](const std::string& p) { return !p.ends_with(kSceneSuffix); });
    return paths;
}

std::shared_ptr<Loadable> Versions::CreateAsset(const std::string& path, AssetType type) {
    if (path.empty()) throw ArgumentException("path");
    if (!FuncCreateAsset) throw NullReferenceException("FuncCreateAsset");
    return FuncCreateAsset(path, type);
}

std::shared_ptr<Loadable> Versions::CreateScene(std::string path, bool additive) {
    if (path.empty()) throw ArgumentException("path");
    // `path` is a by-value copy so it can be resolved here; CreateAsset hands its path on
    // unresolved.
    GetActualPath(path);
    if (!FuncCreateScene) throw NullReferenceException("FuncCreateScene");
    return FuncCreateScene(path, additive);
}

std::shared_ptr<ManifestFile> Versions::CreateManifest(const std::string& name, bool builtin) {
    if (name.empty()) throw ArgumentException("name");
    if (!FuncCreateManifest) throw NullReferenceException("FuncCreateManifest");
    // Lower-casing makes names that differ only in case reach the factory as one.
    return FuncCreateManifest(text::ToLowerInvariant(name), builtin);
}

void Versions::ClearDownloadData() {
    std::error_code ec;
    if (std::filesystem::exists(DownloadDataPath, ec)) {
        std::filesystem::remove_all(DownloadDataPath, ec);
        // The root is created again, empty, so that later downloads find their directory.
        std::filesystem::create_directories(DownloadDataPath, ec);
    }
    // Cached paths may point at the files just deleted. Entries from SetBundlePathOrURl go too,
    // and the next lookup resolves afresh.
    BundleWithPathOrUrLs.clear();
}

} // namespace kx
