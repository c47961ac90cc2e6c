#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "src/resources/Asset.h"
#include "src/resources/InstantiateObject.h"
#include "src/resources/ResourcePaths.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kx::engine {
class AudioClip;
class Material;
class Sprite;
class TextAsset;
class Texture2D;
} // namespace kx::engine

namespace kx {

// The resource service of the scripts and the shell: load, instantiate, destroy and save, on
// one application-lifetime "ResourceMgrEx" object.
class ResourceMgrEx : public engine::Behaviour {
public:
    using InstantiateCallback = std::function<void(Operation&)>;
    using AssetCallback = std::function<void(Asset&)>;

    static inline engine::Ref<ResourceMgrEx> _instance;

    // Instance id of each object made by Instantiate -> the handle it holds; made on first use.
    std::unique_ptr<std::unordered_map<int, Asset::Ptr>> _goAssets;

    // Finds or creates the singleton.
    static ResourceMgrEx* Instance();

    engine::GameObject* LoadPrefab(const std::string& name);
    // Resource root + name + suffix, loaded without logging; null unless the asset is a T.
    template <class T> T* LoadResource(const std::string& name, std::string_view suffix) {
        return dynamic_cast<T*>(LoadResourceObject(name, suffix, typeid(T)));
    }
    engine::Material* LoadMaterial(const std::string& name);
    engine::Sprite* LoadSprite(const std::string& name);
    engine::Texture2D* LoadTexture(const std::string& name);
    engine::AudioClip* LoadAudio(const std::string& name);
    // Throws FileNotFoundException for a path no manifest knows.
    engine::TextAsset* LoadTextAsset(const std::string& path, bool bAfterRemove);
    engine::GameObject* Instantiate(const std::string& path);
    void Destroy(engine::GameObject* gameObject);
    InstantiateObject::Ptr InstantiateAsync(const std::string& path, InstantiateCallback callback);
    // `onInstance` (may be empty) receives the new scene object (null when none was made).
    InstantiateObject::Ptr InstantiateAsync(const std::string& path,
                                            std::function<void(engine::GameObject*)> onInstance);
    void Destroy(const InstantiateObject::Ptr& operation);
    Asset::Ptr LoadAsset(const std::string& path, AssetType type);
    // Throw FileNotFoundException for a path no manifest knows.
    Asset::Ptr LoadAssetAsync(const std::string& path, AssetType type, AssetCallback callback);
    Asset::Ptr LoadAssetAsync(const std::string& path, AssetCallback callback);
    void UnLoadResource(const Asset::Ptr& handle);
    void SaveFile(const std::string& bytes, const std::string& path);

protected:
    void OnDestroy() override {}

private:
    engine::Object* LoadResourceObject(const std::string& name, std::string_view suffix, AssetType type);
};

} // namespace kx
