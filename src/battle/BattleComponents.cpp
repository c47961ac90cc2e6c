/*
 * Registers the battle's component types and connects skeletal objects to their data.
 * RegisterBattleComponents installs LoadSkeletonData as the skeleton loader, which gets its asset
 * from LoadDataAsset and parses it. Both loaders keep static caches and check that a cached asset
 * object still exists before using it.
 */
#include "src/battle/BattleComponents.h"

#include "platform/engine/Camera.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Debug.h"
#include "platform/engine/RectTransform.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonComponents.h"
#include "src/battle/BattleCameraManager.h"
#include "src/battle/BattleEnter.h"
#include "src/battle/EditorHelpers.h"
#include "src/battle/LineEffects.h"
#include "src/resources/ResourceMgrEx.h"
#include "platform/engine/Exceptions.h"

#include <map>

namespace kx::battle {

namespace {

// Skipping names already registered is what lets the registration run more than once.
template <class T> void Add(std::string_view name) {
    if (!engine::ComponentRegistry::IsRegistered(name)) engine::ComponentRegistry::Register<T>(name);
}

} // namespace

void RegisterBattleComponents() {
    engine::RegisterCameraComponent();
    engine::RegisterRectTransformComponent();
    skeleton::RegisterSkeletonComponents();
    Add<BattlefieldEnter>("BattlefieldEnter");
    Add<DungeonEnter>("DungeonEnter");
    Add<MainUIEnter>("MainUIEnter");
    Add<BattleObjectManager>(BattleObjectManager::kManagerName);
    Add<BattleCameraManager>("BattleCameraManager");
    Add<UVChainLightning>("UVChainLightning");
    Add<BeizerLine>("BeizerLine");
    Add<SkillEditorView>("SkillEditorView");
    Add<sdk::MyTileMap>("MyTileMap");
    Add<NodeBehavior>("NodeBehavior");
    Add<EditorCopyMapConfig>("EditorCopyMapConfig");
    Add<NodeEditRoot>("NodeEditRoot");
    // Set only when empty, so a loader installed earlier stays in force.
    if (!skeleton::SkeletonAnimation::DataLoader) skeleton::SkeletonAnimation::DataLoader = &LoadSkeletonData;
}

const engine::DataAsset* LoadDataAsset(const std::string& path) {
    // One reference per path, held while the asset is loaded: data is read again and again.
    static std::map<std::string, Asset::Ptr> held;
    if (auto it = held.find(path); it != held.end()) {
        // A cached handle can outlive its asset object; the entry is then dropped and the path
        // loaded afresh.
        if (const auto* asset = it->second->Get<engine::DataAsset>()) return asset;
        held.erase(it);
    }
    Asset::Ptr handle;
    // A load that throws ends as a log entry and null, so callers have a single failure case to
    // handle.
    try {
        handle = ResourceMgrEx::Instance()->LoadAsset(path, typeid(engine::DataAsset));
    } catch (const std::exception& e) {
        engine::Debug::LogError("data asset " + path + ": " + e.what());
        return nullptr;
    }
    const auto* asset = handle ? handle->Get<engine::DataAsset>() : nullptr;
    if (!asset) {
        engine::Debug::LogError("data asset " + path + " cannot be loaded");
        // The load succeeded but gave another kind of asset, so the reference is given back, not
        // cached.
        if (handle) handle->Release();
        return nullptr;
    }
    held[path] = handle;
    return asset;
}

skeleton::SkeletonData::Ptr LoadSkeletonData(const std::string& path) {
    const engine::DataAsset* asset = LoadDataAsset(path);
    if (!asset) return nullptr;
    // One parse per loaded asset object: many units share a skeleton.
    static std::map<int, std::pair<engine::Ref<engine::DataAsset>, skeleton::SkeletonData::Ptr>> cache;
    // Entries whose asset is gone are swept out before the lookup, so an instance id cannot return
    // data parsed for a vanished object.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.first.Get() ? std::next(it) : cache.erase(it);
    auto found = cache.find(asset->GetInstanceID());
    if (found != cache.end()) return found->second.second;
    if (asset->typeName() != skeleton::kSkeletonDataType) {
        engine::Debug::LogError("data asset " + path + " is a " + asset->typeName() + ", not SkeletonData");
        return nullptr;
    }
    std::string error;
    auto data = skeleton::SkeletonData::Parse(asset->fieldsJson(), error);
    if (!data) {
        engine::Debug::LogError("skeleton data " + path + ": " + error);
        return nullptr;
    }
    // Only a successful parse is stored; a bad record is parsed and logged again on the next call.
    // The Ref lets the sweep above notice when the asset goes.
    cache[asset->GetInstanceID()] = {engine::Ref<engine::DataAsset>(const_cast<engine::DataAsset*>(asset)),
                                     data};
    return data;
}

} // namespace kx::battle
