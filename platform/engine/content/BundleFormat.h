#pragma once
// Names and constants of the content formats (see docs/formats.md, "Asset bundles", "Bundle
// manifest", "Templates", "Materials", "Application package").
#include <optional>
#include <string_view>

namespace kx::engine {

inline constexpr std::string_view kBundleFormat = "kx.bundle/1";
inline constexpr std::string_view kBundleIndexEntry = "kxbundle.json";
inline constexpr std::string_view kBundleSuffix = ".bundle";
inline constexpr std::string_view kBundleManifestFormat = "kx.bundlemanifest/1";
// The manifest's asset name inside the manifest bundle.
inline constexpr std::string_view kManifestAssetName = "AssetBundleManifest";
inline constexpr std::string_view kTemplateFormat = "kx.prefab/1";
inline constexpr std::string_view kTemplateSuffix = ".prefab";
inline constexpr std::string_view kSceneSuffix = ".scene";
inline constexpr std::string_view kMaterialFormat = "kx.material/1";
inline constexpr std::string_view kMaterialSuffix = ".mat";
inline constexpr std::string_view kDataSuffix = ".asset";

// What an asset is loaded as. Object accepts an asset of any type (as its own type).
enum class AssetType {
    Object,
    TextAsset,
    Texture2D,
    Sprite,
    AudioClip,
    Material,
    GameObject,
    SceneAsset,
    AssetBundleManifest,
    DataAsset,
};

const char* ToString(AssetType type);
// The names ToString gives; std::nullopt otherwise.
std::optional<AssetType> ParseAssetType(std::string_view name);
// The type a file is stored as, by its suffix: images are Texture2D, ".wav"/".ogg"/".mp3"
// AudioClip, ".mat" Material, ".prefab" GameObject, ".asset"
// DataAsset, ".scene" SceneAsset, anything else TextAsset.
AssetType AssetTypeForPath(std::string_view path);
// Whether an asset stored as `stored` can be loaded as `requested` (an image also as a Sprite).
bool CanLoadAs(AssetType stored, AssetType requested);

} // namespace kx::engine
