#include "src/resources/AssetTypes.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/content/AssetBundleManifest.h"
#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/DataAsset.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"

#include <array>
#include <utility>

namespace kx {

namespace {

using TypePair = std::pair<AssetType, engine::AssetType>;

const std::array<TypePair, 9>& Types() {
    using engine::AssetType;
    static const std::array<TypePair, 9> kTypes = {{
        {typeid(engine::Object), AssetType::Object},
        {typeid(engine::TextAsset), AssetType::TextAsset},
        {typeid(engine::Texture2D), AssetType::Texture2D},
        {typeid(engine::Sprite), AssetType::Sprite},
        {typeid(engine::AudioClip), AssetType::AudioClip},
        {typeid(engine::Material), AssetType::Material},
        {typeid(engine::GameObject), AssetType::GameObject},
        {typeid(engine::AssetBundleManifest), AssetType::AssetBundleManifest},
        {typeid(engine::DataAsset), AssetType::DataAsset},
    }};
    return kTypes;
}

} // namespace

std::optional<engine::AssetType> EngineAssetTypeOf(AssetType type) {
    for (const auto& [cpp, engineType] : Types())
        if (cpp == type) return engineType;
    return std::nullopt;
}

std::optional<AssetType> AssetTypeOf(engine::AssetType type) {
    for (const auto& [cpp, engineType] : Types())
        if (engineType == type) return cpp;
    return std::nullopt;
}

} // namespace kx
