/*
 * Owns the engine's asset objects in one map from address to unique_ptr. Factories hand new
 * objects to AdoptAsset, and the raw pointers given out stay valid until DestroyAsset removes the
 * entry. The map has no lock, so adopting and destroying assert the main thread. IsAssetOfType is
 * separate from this and tests an object's C++ type.
 */
#include "platform/engine/content/AssetObject.h"
#include "platform/engine/content/DataAsset.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/content/AssetBundleManifest.h"
#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"

#include <unordered_map>

namespace kx::engine {

namespace {

std::unordered_map<const AssetObject*, std::unique_ptr<AssetObject>>& Owned() {
    static std::unordered_map<const AssetObject*, std::unique_ptr<AssetObject>> owned;
    return owned;
}

} // namespace

AssetObject* AdoptAsset(std::unique_ptr<AssetObject> asset) {
    KX_ASSERT_MAIN_THREAD();
    // Taken before the move, as it serves as both the key and the result. A null asset is not
    // stored and comes back as null.
    AssetObject* raw = asset.get();
    if (raw) Owned().emplace(raw, std::move(asset));
    return raw;
}

void DestroyAsset(AssetObject* asset) {
    KX_ASSERT_MAIN_THREAD();
    if (!asset) return;
    // The lookup compares addresses only and does not read the object, so a pointer that is not in
    // the map is ignored.
    auto it = Owned().find(asset);
    if (it == Owned().end()) return;
    // Erase first: a destructor must not find itself still listed.
    std::unique_ptr<AssetObject> doomed = std::move(it->second);
    Owned().erase(it);
}

void AssetObject::DestroyDetached() {
    // This object is deleted when the call returns, so nothing may use its members afterwards.
    DestroyAsset(this);
}

std::size_t LiveAssetCount() {
    return Owned().size();
}

// Null is of no type, not even Object. The casts also accept derived classes.
bool IsAssetOfType(const Object* object, AssetType type) {
    if (!object) return false;
    switch (type) {
    case AssetType::Object:
        return true;
    case AssetType::TextAsset:
        return dynamic_cast<const TextAsset*>(object) != nullptr;
    case AssetType::Texture2D:
        return dynamic_cast<const Texture2D*>(object) != nullptr;
    case AssetType::Sprite:
        return dynamic_cast<const Sprite*>(object) != nullptr;
    case AssetType::AudioClip:
        return dynamic_cast<const AudioClip*>(object) != nullptr;
    case AssetType::Material:
        return dynamic_cast<const Material*>(object) != nullptr;
    case AssetType::GameObject:
        return dynamic_cast<const GameObject*>(object) != nullptr;
    // Scenes have no object form, so nothing matches.
    case AssetType::SceneAsset:
        return false;
    case AssetType::AssetBundleManifest:
        return dynamic_cast<const AssetBundleManifest*>(object) != nullptr;
    case AssetType::DataAsset:
        return dynamic_cast<const DataAsset*>(object) != nullptr;
    }
    return false;
}

} // namespace kx::engine
