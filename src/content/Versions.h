#pragma once

#include "src/content/Manifest.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace kx {

class Loadable;
class ManifestFile;
class InitializeVersions;
class UpdateVersions;
class GetDownloadSize;
class DownloadVersions;
class ClearVersions;
struct DownloadInfo;

// The asset type a handle is created for.
using AssetType = std::type_index;

// The registry of manifests and of the three content roots: built in (player data), downloaded
// (download data) and the content server (download URL). Main thread only.
class Versions {
public:
    using AssetFactory = std::function<std::shared_ptr<Loadable>(const std::string& path, AssetType type)>;
    using SceneFactory = std::function<std::shared_ptr<Loadable>(const std::string& path, bool additive)>;
    using ManifestFactory =
        std::function<std::shared_ptr<ManifestFile>(const std::string& name, bool builtin)>;

    static constexpr std::string_view APIVersion = "6.1.1";

    static inline std::vector<std::shared_ptr<Manifest>> Manifests;
    static inline StringMap<std::shared_ptr<Manifest>> PathWithManifests;
    static inline StringMap<std::string> BundleWithPathOrUrLs;
    static inline StringMap<std::string> nameWithPaths;
    static inline bool SkipUpdate = false;
    static inline AssetFactory FuncCreateAsset;
    static inline SceneFactory FuncCreateScene;
    static inline ManifestFactory FuncCreateManifest;
    // What InitializeOnLoad puts into an empty FuncCreateAsset / FuncCreateScene; the resource and
    // scene modules install their factories here.
    static inline AssetFactory DefaultCreateAsset;
    static inline SceneFactory DefaultCreateScene;
    static inline std::string PlayerDataPath;
    static inline std::string DownloadURL;
    static inline std::string DownloadDataPath;
    static inline std::string LocalProtocol;
    static inline std::string PlatformName;
    // Asset path -> short name; empty for none.
    static inline std::function<std::string(const std::string& assetPath)> customLoadPath;
    // File -> URL; empty to use the default.
    static inline std::function<std::string(const std::string& file)> getDownloadURL;

    static std::string GetPlatformName();

    static std::string GetPlayerDataPath(std::string_view file);
    static std::string GetPlayerDataURL(std::string_view file);
    static std::string GetDownloadDataPath(std::string_view file);
    static std::string GetDownloadDataSystemPath(std::string_view file);
    static std::string GetTemporaryPath(std::string_view file);
    static std::string GetDownloadURL(const std::string& file);
    static std::string GetBundlePathOrURL(const std::string& name);
    static void SetBundlePathOrURl(const std::string& name, const std::string& pathOrURL);
    static void GetActualPath(std::string& path);
    static std::string CustomLoadPath(const std::string& assetPath);

    static void InitializeOnLoad();
    static void Load(const std::string& path, std::shared_ptr<Manifest> manifest);
    static std::string ManifestsVersion();
    // The asset of the first manifest that has the (short-name resolved) path; it keeps its manifest
    // alive.
    static std::shared_ptr<const AssetInfo> GetAsset(std::string& path);
    static bool GetDependencies(const std::string& assetPath, BundleInfoPtr& bundle,
                                std::vector<BundleInfoPtr>& dependencies);
    static std::vector<BundleInfoPtr> GetBundlesWithGroups(const std::vector<std::string>& groupNames);
    static std::vector<std::string> Scenes();
    static std::vector<std::string> GetAllAssetPaths();

    static std::shared_ptr<Loadable> CreateAsset(const std::string& path, AssetType type);
    static std::shared_ptr<Loadable> CreateScene(std::string path, bool additive);
    static std::shared_ptr<ManifestFile> CreateManifest(const std::string& name, bool builtin);

    static void ClearDownloadData();

    static std::shared_ptr<InitializeVersions> InitializeAsync(std::vector<std::string> manifests);
    static std::shared_ptr<UpdateVersions> UpdateAsync(std::vector<std::string> manifests);
    static std::shared_ptr<GetDownloadSize> GetDownloadSizeAsync(std::vector<std::string> groupNames = {});
    static std::shared_ptr<DownloadVersions> DownloadAsync(std::vector<DownloadInfo> groups);
    static std::shared_ptr<ClearVersions> ClearAsync();
};

} // namespace kx
