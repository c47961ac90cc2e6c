/*
 * Loads assets by path, instantiates templates and writes files for a single long-lived component.
 * The short-name loaders build a full path from the resource root and a suffix, then go through
 * Asset, whose handle may be null. Instantiate stores the handle under the new object's instance
 * id, and Destroy looks it up there to release it, so the two belong together. Asynchronous calls
 * return the operation or handle itself, which the caller can later pass to Destroy or
 * UnLoadResource.
 */
#include "src/resources/ResourceMgrEx.h"

#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/content/AudioClip.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace kx {

namespace {

// Plain concatenation: "UI/Bag" with ".png" gives "Assets/ResSource/UI/Bag.png". No separator or
// extension is added, so the name must be relative to the root and the suffix must bring its own
// dot.
std::string ResourcePath(const std::string& name, std::string_view suffix) {
    std::string path(kResourceRoot);
    path += name;
    path += suffix;
    return path;
}

[[noreturn]] void ThrowNotFound(const std::string& path) {
    throw FileNotFoundException("Could not find file '" + path + "'.");
}

} // namespace

ResourceMgrEx* ResourceMgrEx::Instance() {
    if (auto* instance = _instance.Get()) return instance;
    // Reached when the cached reference yields nothing. A component already present in a scene is
    // adopted before a new holder is created; only a holder created here is marked to survive
    // scene changes.
    auto* instance = engine::FindObjectOfType<ResourceMgrEx>();
    if (!instance) {
        auto* holder = engine::GameObject::Create("ResourceMgrEx");
        engine::DontDestroyOnLoad(holder);
        instance = holder->AddComponent<ResourceMgrEx>();
    }
    _instance = instance;
    return instance;
}

engine::GameObject* ResourceMgrEx::LoadPrefab(const std::string& name) {
    const std::string path = ResourcePath(name, kTemplateSuffix);
    auto handle = Asset::Load(path, typeid(engine::GameObject), true);
    auto* original = handle ? handle->Get<engine::GameObject>() : nullptr;
    // A missing handle, an asset of another type and a failed instantiation all fall through to
    // the one error log and a null result.
    if (auto* instance = original ? engine::Instantiate(*original) : nullptr) return instance;
    engine::Debug::LogError("LoadPrefab Error ! path = " + path + "，资源不存在");
    return nullptr;
}

engine::Object* ResourceMgrEx::LoadResourceObject(const std::string& name, std::string_view suffix,
                                                  AssetType type) {
    // Type checking is left to the dynamic_cast in LoadResource; here a null handle simply becomes
    // a null object.
    auto handle = Asset::Load(ResourcePath(name, suffix), type, false);
    return handle ? handle->asset.Get() : nullptr;
}

engine::Material* ResourceMgrEx::LoadMaterial(const std::string& name) {
    return LoadResource<engine::Material>(name, "");
}

engine::Sprite* ResourceMgrEx::LoadSprite(const std::string& name) {
    return LoadResource<engine::Sprite>(name, ".png");
}

engine::Texture2D* ResourceMgrEx::LoadTexture(const std::string& name) {
    return LoadResource<engine::Texture2D>(name, ".png");
}

engine::AudioClip* ResourceMgrEx::LoadAudio(const std::string& name) {
    // Names ending in .wav or .mp3 are used as they are, while others get .ogg: "click" becomes
    // "click.ogg" and "click.wav" stays. The test is case-sensitive. The suffix passed on is empty
    // because the name is complete by then.
    const bool hasSuffix = name.ends_with(".wav") || name.ends_with(".mp3");
    return LoadResource<engine::AudioClip>(hasSuffix ? name : name + ".ogg", "");
}

engine::TextAsset* ResourceMgrEx::LoadTextAsset(const std::string& path, bool bAfterRemove) {
    // Unlike the short-name loaders, this takes the full path, with no root or suffix added.
    auto handle = Asset::Load(path, typeid(engine::TextAsset), true);
    if (!handle) ThrowNotFound(path);
    auto* text = handle->Get<engine::TextAsset>();
    if (bAfterRemove) handle->Release();
    return text;
}

engine::GameObject* ResourceMgrEx::Instantiate(const std::string& path) {
    auto handle = Asset::Load(ResourcePath(path, kTemplateSuffix), typeid(engine::GameObject), true);
    auto* original = handle ? handle->Get<engine::GameObject>() : nullptr;
    // Unlike LoadPrefab, a failure here returns null without logging from this method.
    if (!original) return nullptr;
    auto* instance = engine::Instantiate(*original);
    if (instance) {
        // Keeping the handle ties the loaded template to this one instance. Two instances of the
        // same path get two entries, since the key is the instance id and not the path.
        if (!_goAssets) _goAssets = std::make_unique<std::unordered_map<int, Asset::Ptr>>();
        (*_goAssets)[instance->GetInstanceID()] = handle;
    }
    return instance;
}

void ResourceMgrEx::Destroy(engine::GameObject* gameObject) {
    if (!gameObject || gameObject->destroyed()) return;
    Asset::Ptr handle;
    if (_goAssets) {
        if (auto it = _goAssets->find(gameObject->GetInstanceID()); it != _goAssets->end()) {
            // The handle is moved out before the entry is erased, because erasing would destroy
            // the stored pointer. Objects that Instantiate did not make have no entry and are just
            // destroyed.
            handle = std::move(it->second);
            _goAssets->erase(it);
        }
    }
    engine::Destroy(gameObject);
    // Released after the destroy request, so the template is not given back ahead of the object
    // built from it.
    if (handle) handle->Release();
}

InstantiateObject::Ptr ResourceMgrEx::InstantiateAsync(const std::string& path,
                                                       InstantiateCallback callback) {
    auto operation = InstantiateObject::InstantiateAsync(path);
    // Subscribers already on the operation are dropped, leaving the caller's callback as the only
    // one; the overload below adds its callback without clearing.
    operation->completed.Clear();
    if (callback) operation->completed.Add(std::move(callback));
    return operation;
}

InstantiateObject::Ptr ResourceMgrEx::InstantiateAsync(const std::string& path,
                                                       std::function<void(engine::GameObject*)> onInstance) {
    auto operation = InstantiateObject::InstantiateAsync(path);
    if (onInstance)
        operation->completed.Add([onInstance = std::move(onInstance)](Operation& done) {
            // The cast relies on the operation passing itself to its subscribers, and it is an
            // InstantiateObject by construction.
            onInstance(static_cast<InstantiateObject&>(done).result.Get());
        });
    return operation;
}

void ResourceMgrEx::Destroy(const InstantiateObject::Ptr& operation) {
    if (operation) operation->Destroy();
}

Asset::Ptr ResourceMgrEx::LoadAsset(const std::string& path, AssetType type) {
    return Asset::Load(path, type, false);
}

Asset::Ptr ResourceMgrEx::LoadAssetAsync(const std::string& path, AssetType type, AssetCallback callback) {
    auto handle = Asset::LoadAsync(path, type, std::move(callback), true);
    if (!handle) ThrowNotFound(path);
    return handle;
}

Asset::Ptr ResourceMgrEx::LoadAssetAsync(const std::string& path, AssetCallback callback) {
    return LoadAssetAsync(path, typeid(engine::GameObject), std::move(callback));
}

void ResourceMgrEx::UnLoadResource(const Asset::Ptr& handle) {
    if (handle) handle->Release();
}

void ResourceMgrEx::SaveFile(const std::string& bytes, const std::string& path) {
    const std::filesystem::path file(path);
    // A bare file name such as "save.dat" has no parent, and create_directories must not be handed
    // an empty path.
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Flushing first brings buffered write errors into the stream state, so the single test below
    // covers a failed open, write or flush.
    out.flush();
    if (!out) throw IOException("Unable to write " + path + ": " + std::strerror(errno));
}

} // namespace kx
