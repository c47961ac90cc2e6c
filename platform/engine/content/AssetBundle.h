#pragma once
// Asset bundles: zip archives of assets by full asset path plus an index (docs/formats.md,
// "Asset bundles"). A loaded bundle stays loaded until Unload; loading a bundle of the same
// name again meanwhile fails. Scenes in a loaded bundle are found by SceneManager. Main
// thread only (the async forms do their file work on the content workers).
#include "platform/engine/GameObject.h"
#include "platform/engine/content/BundleContents.h"
#include "platform/engine/content/ContentOperation.h"
#include "platform/engine/content/LoadedAssets.h"

#include <memory>
#include <string>
#include <vector>

namespace kx::engine {

class AssetBundle;
class AssetBundleManifest;
class AudioClip;
class BundleSceneSource;
class Material;
class Sprite;
class TextAsset;
class Texture2D;

template <class T> struct AssetTypeOf;
template <> struct AssetTypeOf<Object> { static constexpr AssetType value = AssetType::Object; };
template <> struct AssetTypeOf<TextAsset> { static constexpr AssetType value = AssetType::TextAsset; };
template <> struct AssetTypeOf<Texture2D> { static constexpr AssetType value = AssetType::Texture2D; };
template <> struct AssetTypeOf<Sprite> { static constexpr AssetType value = AssetType::Sprite; };
template <> struct AssetTypeOf<AudioClip> { static constexpr AssetType value = AssetType::AudioClip; };
template <> struct AssetTypeOf<Material> { static constexpr AssetType value = AssetType::Material; };
template <> struct AssetTypeOf<GameObject> { static constexpr AssetType value = AssetType::GameObject; };
template <> struct AssetTypeOf<AssetBundleManifest> {
    static constexpr AssetType value = AssetType::AssetBundleManifest;
};

// An asynchronous bundle open.
class AssetBundleCreateRequest final : public ContentOperation {
public:
    // The bundle, or null when the open failed (error() says why). Asked before the open has
    // finished, it finishes it at once.
    std::shared_ptr<AssetBundle> assetBundle();

private:
    friend class AssetBundle;
    void Finalize() override;
    std::string m_path;
    std::shared_ptr<const BundleContents> m_contents; // written by the work, read after it
    std::string m_openError;
    std::shared_ptr<AssetBundle> m_bundle;
};

// An asynchronous asset load from a bundle.
class AssetBundleRequest final : public ContentOperation {
public:
    // The asset, or null (missing, wrong type, undecodable, or the bundle was unloaded). Asked
    // before the load has finished, it finishes it at once.
    Object* asset();
    template <class T> T* asset() { return dynamic_cast<T*>(asset()); }

private:
    friend class AssetBundle;
    void Finalize() override;
    std::weak_ptr<AssetBundle> m_bundle;
    int m_index = -1;
    AssetType m_type = AssetType::Object;
    struct Decoded;
    std::shared_ptr<Decoded> m_decoded; // written by the work, read after it
    Ref<Object> m_asset;
};

class AssetBundle : public std::enable_shared_from_this<AssetBundle> {
public:
    // `path` is a file or an entry of the application package ("jar:file://PKG!/entry", read
    // whole). nullptr (error log) when the file is missing, not a bundle, or a bundle of that
    // name is loaded already.
    static std::shared_ptr<AssetBundle> LoadFromFile(const std::string& path);
    static std::shared_ptr<AssetBundleCreateRequest> LoadFromFileAsync(const std::string& path);
    static std::shared_ptr<AssetBundle> LoadFromMemory(std::string bytes);
    // An already opened bundle file (e.g. by a web request); as LoadFromFile otherwise.
    static std::shared_ptr<AssetBundle> LoadFromContents(std::shared_ptr<const BundleContents> contents,
                                                         std::string* error = nullptr);
    static std::vector<std::shared_ptr<AssetBundle>> GetAllLoadedAssetBundles();
    static void UnloadAllAssetBundles(bool unloadAllObjects);

    ~AssetBundle();
    AssetBundle(const AssetBundle&) = delete;
    AssetBundle& operator=(const AssetBundle&) = delete;

    // The bundle name from its index (e.g. "ui/login.bundle").
    const std::string& name() const { return m_contents->index().name; }
    const std::string& path() const { return m_contents->path(); }
    bool isLoaded() const { return m_loaded; }
    // Whether the bundle holds an asset or scene of that name (see BundleContents::Find).
    bool Contains(std::string_view name) const;
    // Full asset paths of the assets other than scenes, in index order.
    std::vector<std::string> GetAllAssetNames() const;
    std::vector<std::string> GetAllScenePaths() const;
    // Holds scenes and nothing else.
    bool isStreamedSceneAssetBundle() const;

    // The asset as that type; the same object on every call until the bundle is unloaded with
    // its objects. nullptr when absent, of another type, or undecodable (error log); a scene is
    // never an asset (load it through SceneManager).
    Object* LoadAsset(std::string_view name, AssetType type = AssetType::Object);
    template <class T> T* LoadAsset(std::string_view name) {
        return dynamic_cast<T*>(LoadAsset(name, AssetTypeOf<T>::value));
    }
    std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name,
                                                       AssetType type = AssetType::Object);
    template <class T> std::shared_ptr<AssetBundleRequest> LoadAssetAsync(std::string_view name) {
        return LoadAssetAsync(name, AssetTypeOf<T>::value);
    }
    // Every asset of that type, in index order.
    std::vector<Object*> LoadAllAssets(AssetType type = AssetType::Object);

    // Closes the bundle. With true, every object loaded from it is destroyed too (their Refs
    // read as null); with false they stay usable. Later loads from it give nothing.
    void Unload(bool unloadAllLoadedObjects);

private:
    friend class AssetBundleCreateRequest;
    friend class AssetBundleRequest;
    explicit AssetBundle(std::shared_ptr<const BundleContents> contents);
    // What a (name, type) load targets: -1 when nothing fits.
    int Target(std::string_view name, AssetType type) const;

    std::shared_ptr<const BundleContents> m_contents;
    std::shared_ptr<BundleSceneSource> m_scenes;
    bool m_loaded = true;
    LoadedAssets m_objects;
};

} // namespace kx::engine
