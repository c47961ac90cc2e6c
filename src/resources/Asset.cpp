#include "src/resources/Asset.h"

#include "src/content/Logger.h"
#include "src/resources/ResourceHooks.h"

namespace kx {

namespace {

Asset::Ptr LoadHandle(std::string path, AssetType type, Asset::Callback callback, bool isShowLog,
                      bool immediate) {
    if (!Versions::GetAsset(path)) {
        // Scripts are looked up by name through here; a missing one is not an error.
        if (isShowLog && !path.ends_with(".lua.txt")) Logger::E("FileNotFoundException {0}", path);
        return nullptr;
    }
    Asset::Ptr handle;
    if (auto it = Asset::Cache.find(path); it != Asset::Cache.end()) {
        handle = it->second;
    } else {
        handle = std::dynamic_pointer_cast<Asset>(Versions::CreateAsset(path, type));
        if (!handle) return nullptr;
        Asset::Cache.emplace(path, handle);
    }
    if (callback) handle->completed.Add(std::move(callback));
    handle->mustCompleteOnNextFrame = immediate;
    handle->Load();
    if (immediate) handle->LoadImmediate();
    return handle;
}

void EraseFromCache(const Asset::Ptr& handle) {
    if (auto it = Asset::Cache.find(handle->pathOrURL); it != Asset::Cache.end() && it->second == handle) {
        Asset::Cache.erase(it);
        return;
    }
    // The scripts may have changed pathOrURL since the handle was cached.
    std::erase_if(Asset::Cache, [&](const auto& entry) { return entry.second == handle; });
}

} // namespace

Asset::Asset(std::string path, AssetType type) : type(type) {
    pathOrURL = std::move(path);
}

Asset::Ptr Asset::Load(std::string path, AssetType type, bool isShowLog) {
    return LoadHandle(std::move(path), type, {}, isShowLog, true);
}

Asset::Ptr Asset::LoadAsync(std::string path, AssetType type, Callback callback, bool isShowLog) {
    return LoadHandle(std::move(path), type, std::move(callback), isShowLog, false);
}

void Asset::KeepAliveOnLoad(const Ptr& handle) {
    if (handle) handle->keepAliveOnLoad = true;
}

void Asset::UpdateAssets() {
    DrainUnused(Unused, [](const Ptr& handle) {
        if (handle->reference.count > 0) return;
        handle->Unload();
        EraseFromCache(handle);
    });
}

void Asset::OnComplete() {
    completed.InvokeOnce(*this);
}

void Asset::OnUnused() {
    // A failed load gives its reference back just before its subscribers are called; they still
    // run, so a script waiting for the handle hears of the failure.
    if (status != LoadableStatus::FailedToLoad) completed.Clear();
    Unused.push_back(std::static_pointer_cast<Asset>(shared_from_this()));
}

} // namespace kx
