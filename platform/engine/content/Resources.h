#pragma once
// Built-in resources: assets and templates shipped in the application's "Resources/" folder,
// loaded by their path below it ("UI/Loading" for "Resources/UI/Loading.prefab"; the
// extension may be given or left out). They come from the installed ApplicationPackage, or
// from the directory Application::dataPath() when none is installed. Main thread only.
#include "platform/engine/content/AssetBundle.h"

#include <string_view>

namespace kx::engine {

class ApplicationPackage;
struct DecodedAsset;

// An asynchronous Resources::LoadAsync.
class ResourceRequest final : public ContentOperation {
public:
    // The asset, or null (no resource of that path and type, or undecodable). Asked before the
    // load has finished, it finishes it at once.
    Object* asset();
    template <class T> T* asset() { return dynamic_cast<T*>(asset()); }

private:
    friend class Resources;
    void Finalize() override;
    std::string m_path;
    AssetType m_type = AssetType::Object;
    std::shared_ptr<ApplicationPackage> m_package; // the one the file was read from
    int m_index = -1;
    std::shared_ptr<DecodedAsset> m_decoded; // written by the work, read after it
    Ref<Object> m_asset;
};

class Resources {
public:
    // The same object on every call until it is unloaded; nullptr when no resource of that
    // path can be loaded as that type (a damaged file also logs an error).
    static Object* Load(std::string_view path, AssetType type = AssetType::Object);
    template <class T> static T* Load(std::string_view path) {
        return dynamic_cast<T*>(Load(path, AssetTypeOf<T>::value));
    }
    // Load with the file read and decoded on the content workers; the same object as Load.
    static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path,
                                                      AssetType type = AssetType::Object);
    template <class T> static std::shared_ptr<ResourceRequest> LoadAsync(std::string_view path) {
        return LoadAsync(path, AssetTypeOf<T>::value);
    }
    // Destroys an asset (not a template) loaded by Load (its Refs read as null); the next Load
    // reads it anew.
    static void UnloadAsset(Object* asset);
    // Destroys the loaded asset objects (not templates) that nothing references: no Ref other
    // than the loader's own points at them (Lua handles are Refs; raw pointers do not count).
    // Those are built-in resources, and objects of bundles unloaded without their objects;
    // a loaded bundle keeps its assets. Finished when it returns.
    static std::shared_ptr<AsyncOperation> UnloadUnusedAssets();
    // Destroys every loaded resource and forgets the folder's listing (after installing
    // another application).
    static void UnloadAll();
};

} // namespace kx::engine
