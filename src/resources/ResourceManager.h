#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/AssetBundleManifest.h"
#include "platform/engine/content/BundleFormat.h"
#include "platform/lua/Handles.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// Whole asset bundles by bundle name, read from the application's bundle location (the
// relative-path URL of Util) beside the content loader, with their dependencies taken from the
// bundle manifest ("StreamingAssets", as `kxpack bundle` writes it). Asset requests wait in one
// queue per bundle, served by one frame task. A facade manager; main thread only.
//
// References: every request served adds one to its bundle; a loaded bundle holds one on each of
// its dependencies until it leaves memory, so unloading one user never unloads what another
// loaded bundle needs. Two loads that need the same dependency while it is being fetched wait
// for that one fetch instead of starting another.
//
// Failures: a name that does not resolve ("GetRealAssetPath Error:>>") or a bundle that does not
// load ("OnLoadAsset--->>>") still answers every waiting request, on a later frame, with one null
// per asset name, as a missing asset does, so no script waits for ever.
class ResourceManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "ResourceManager";
    // The manifest bundle's name, passed through name resolution unchanged.
    static constexpr std::string_view kManifestBundleName = "StreamingAssets";
    static constexpr std::string_view kManifestAssetName = "AssetBundleManifest";
    static constexpr std::string_view kBundleSuffix = engine::kBundleSuffix;

    using Objects = std::vector<engine::Ref<engine::Object>>;
    using ObjectsCallback = std::function<void(const Objects& objects)>;

    struct AssetBundleInfo {
        std::shared_ptr<engine::AssetBundle> m_AssetBundle;
        int32_t m_ReferencedCount = 0;
    };

    struct LoadAssetRequest {
        engine::AssetType assetType = engine::AssetType::Object;
        std::vector<std::string> assetNames;
        lua::LuaFunction luaFunc;
        ObjectsCallback sharpFunc;
    };
    using RequestList = std::vector<LoadAssetRequest>;

    std::string m_BaseDownloadingURL;
    std::optional<std::vector<std::string>> m_AllManifest;
    engine::Ref<engine::AssetBundleManifest> m_AssetBundleManifest;
    std::map<std::string, std::vector<std::string>> m_Dependencies;
    std::map<std::string, std::shared_ptr<AssetBundleInfo>> m_LoadedAssetBundles;
    std::map<std::string, std::shared_ptr<RequestList>> m_LoadRequests;

    // Sets the base URL and loads the manifest of the manifest bundle; `completed` (may be empty)
    // runs once that load has ended, whether or not a manifest came.
    void Initialize(const std::string& manifestName, std::function<void()> completed);
    void LoadPrefab(const std::string& abName, const std::string& assetName, ObjectsCallback callback);
    void LoadPrefab(const std::string& abName, std::vector<std::string> assetNames, ObjectsCallback callback);
    // The function receives the array of loaded objects once, and is then disposed.
    void LoadPrefab(const std::string& abName, std::vector<std::string> assetNames,
                    lua::LuaFunction function);
    void UnloadAssetBundle(const std::string& abName, bool isThorough);

    // The common entry of every load.
    void LoadAsset(engine::AssetType type, const std::string& abName, std::vector<std::string> assetNames,
                   ObjectsCallback sharpFunc, lua::LuaFunction luaFunc);
    template <class T>
    void LoadAsset(const std::string& abName, std::vector<std::string> assetNames, ObjectsCallback sharpFunc,
                   lua::LuaFunction luaFunc) {
        LoadAsset(engine::AssetTypeOf<T>::value, abName, std::move(assetNames), std::move(sharpFunc),
                  std::move(luaFunc));
    }

    // The bundle path of a name ("Models/Hero" -> "models/hero.bundle" or the manifest entry whose
    // file part matches); nullopt (error log) when it does not resolve or would leave the bundle
    // location.
    std::optional<std::string> GetRealAssetPath(const std::string& abName) const;
    // The bundle if it and every dependency recorded for it are in memory.
    AssetBundleInfo* GetLoadedAssetBundle(const std::string& abPath) const;

private:
    engine::FrameTask OnLoadAsset(std::string abName, engine::AssetType type);
    // `chain`: the bundles whose fetch waits for this one (a dependency cycle is not followed).
    engine::FrameTask OnLoadAssetBundle(std::string abName, engine::AssetType type,
                                        std::vector<std::string> chain);
    engine::FrameTask AnswerLater(std::shared_ptr<RequestList> requests);
    void UnloadAssetBundleInternal(const std::string& abName, bool isThorough);
    void GiveBack(const std::vector<std::string>& bundles);
    static void Answer(LoadAssetRequest& request, const Objects& objects);

    std::set<std::string> m_Fetching; // bundles whose file is being fetched
};

} // namespace kx
