/*
 * Maps asset types to and from their stored names, derives a type from a path's suffix and decides
 * which load requests a stored type satisfies. The functions keep no state; both name conversions
 * share one table.
 */
#include "platform/engine/content/BundleFormat.h"

#include "platform/engine/Ascii.h"

#include <array>
#include <string>
#include <utility>

namespace kx::engine {

namespace {

// A new AssetType needs a row here and a larger array size. Without the row, ToString falls back
// to "Object" and ParseAssetType does not know the name.
constexpr std::array<std::pair<AssetType, const char*>, 10> kNames{{
    {AssetType::Object, "Object"},
    {AssetType::TextAsset, "TextAsset"},
    {AssetType::Texture2D, "Texture2D"},
    {AssetType::Sprite, "Sprite"},
    {AssetType::AudioClip, "AudioClip"},
    {AssetType::Material, "Material"},
    {AssetType::GameObject, "GameObject"},
    {AssetType::SceneAsset, "SceneAsset"},
    {AssetType::AssetBundleManifest, "AssetBundleManifest"},
    {AssetType::DataAsset, "DataAsset"},
}};

} // namespace

const char* ToString(AssetType type) {
    for (const auto& [t, name] : kNames)
        if (t == type) return name;
    return "Object";
}

std::optional<AssetType> ParseAssetType(std::string_view name) {
    for (const auto& [t, n] : kNames)
        if (name == n) return t;
    return std::nullopt;
}

// Letter case is ignored, so "Icon.PNG" is a Texture2D.
AssetType AssetTypeForPath(std::string_view path) {
    for (std::string_view ext : {".png", ".jpg", ".jpeg"})
        if (EndsWithIgnoreCase(path, ext)) return AssetType::Texture2D;
    for (std::string_view ext : {".wav", ".ogg", ".mp3"})
        if (EndsWithIgnoreCase(path, ext)) return AssetType::AudioClip;
    if (EndsWithIgnoreCase(path, kMaterialSuffix)) return AssetType::Material;
    if (EndsWithIgnoreCase(path, kTemplateSuffix)) return AssetType::GameObject;
    if (EndsWithIgnoreCase(path, kSceneSuffix)) return AssetType::SceneAsset;
    if (EndsWithIgnoreCase(path, kDataSuffix)) return AssetType::DataAsset;
    return AssetType::TextAsset;
}

bool CanLoadAs(AssetType stored, AssetType requested) {
    // Comes before the Object rule, which would otherwise let a scene through.
    if (stored == AssetType::SceneAsset) return false; // scenes load through the SceneManager
    if (requested == AssetType::Object || requested == stored) return true;
    // Works one way only: a stored Sprite does not load as a Texture2D.
    return stored == AssetType::Texture2D && requested == AssetType::Sprite;
}

} // namespace kx::engine
