#include "platform/engine/content/BundleFormat.h"

#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace kx::engine {

namespace {

constexpr std::array<std::pair<AssetType, const char*>, 9> kNames{{
    {AssetType::Object, "Object"},
    {AssetType::TextAsset, "TextAsset"},
    {AssetType::Texture2D, "Texture2D"},
    {AssetType::Sprite, "Sprite"},
    {AssetType::AudioClip, "AudioClip"},
    {AssetType::Material, "Material"},
    {AssetType::GameObject, "GameObject"},
    {AssetType::SceneAsset, "SceneAsset"},
    {AssetType::AssetBundleManifest, "AssetBundleManifest"},
}};

bool EndsWithNoCase(std::string_view text, std::string_view suffix) {
    if (text.size() < suffix.size()) return false;
    text.remove_prefix(text.size() - suffix.size());
    for (size_t i = 0; i < suffix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(text[i])) != suffix[i]) return false;
    return true;
}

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

AssetType AssetTypeForPath(std::string_view path) {
    for (std::string_view ext : {".png", ".jpg", ".jpeg"})
        if (EndsWithNoCase(path, ext)) return AssetType::Texture2D;
    for (std::string_view ext : {".wav", ".ogg", ".mp3"})
        if (EndsWithNoCase(path, ext)) return AssetType::AudioClip;
    if (EndsWithNoCase(path, kMaterialSuffix)) return AssetType::Material;
    if (EndsWithNoCase(path, kTemplateSuffix)) return AssetType::GameObject;
    if (EndsWithNoCase(path, kSceneSuffix)) return AssetType::SceneAsset;
    return AssetType::TextAsset;
}

bool CanLoadAs(AssetType stored, AssetType requested) {
    if (stored == AssetType::SceneAsset) return false; // scenes load through the SceneManager
    if (requested == AssetType::Object || requested == stored) return true;
    return stored == AssetType::Texture2D && requested == AssetType::Sprite;
}

} // namespace kx::engine
