#include "src/resources/ResourceManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/content/WebRequest.h"
#include "src/content/SafeName.h"
#include "src/resources/AssetObjects_lua.h"
#include "src/scriptbridge/Util.h"
#include "src/util/text/Text.h"

#include <algorithm>
#include <exception>

namespace kx {

using engine::Debug;

namespace {

std::string_view FilePart(std::string_view entry) {
    const auto slash = entry.rfind('/');
    return slash == std::string_view::npos ? entry : entry.substr(slash + 1);
}

std::vector<ScriptObject> ForScripts(const ResourceManager::Objects& objects) {
    std::vector<ScriptObject> out;
    out.reserve(objects.size());
    for (const auto& object : objects)
        out.push_back(ScriptObject{object.Get()});
    return out;
}

} // namespace

void ResourceManager::Initialize(const std::string& manifestName, std::function<void()> completed) {
    m_BaseDownloadingURL = Util::GetRelativePath();
    engine::Ref<ResourceManager> self(this);
    LoadAsset(engine::AssetType::AssetBundleManifest, manifestName, {std::string(kManifestAssetName)},
              [self, completed = std::move(completed)](const Objects& objects) {
                  ResourceManager* manager = self.Get();
                  auto* manifest = !manager || objects.empty()
                                       ? nullptr
                                       : dynamic_cast<engine::AssetBundleManifest*>(objects.front().Get());
                  if (manifest) {
                      manager->m_AssetBundleManifest = manifest;
                      manager->m_AllManifest = manifest->GetAllAssetBundles();
                  }
                  if (completed) completed();
              },
              {});
}

void ResourceManager::LoadPrefab(const std::string& abName, const std::string& assetName,
                                 ObjectsCallback callback) {
    LoadAsset(engine::AssetType::GameObject, abName, {assetName}, std::move(callback), {});
}

void ResourceManager::LoadPrefab(const std::string& abName, std::vector<std::string> assetNames,
                                 ObjectsCallback callback) {
    LoadAsset(engine::AssetType::GameObject, abName, std::move(assetNames), std::move(callback), {});
}

void ResourceManager::LoadPrefab(const std::string& abName, std::vector<std::string> assetNames,
                                 lua::LuaFunction function) {
    LoadAsset(engine::AssetType::GameObject, abName, std::move(assetNames), {}, std::move(function));
}

void ResourceManager::LoadAsset(engine::AssetType type, const std::string& abName,
                                std::vector<std::string> assetNames, ObjectsCallback sharpFunc,
                                lua::LuaFunction luaFunc) {
    LoadAssetRequest request{type, std::move(assetNames), std::move(luaFunc), std::move(sharpFunc)};
    const std::optional<std::string> path = GetRealAssetPath(abName);
    if (!path) {
        auto abandoned = std::make_shared<RequestList>();
        abandoned->push_back(std::move(request));
        StartTask(AnswerLater(std::move(abandoned)));
        return;
    }
    if (auto it = m_LoadRequests.find(*path); it != m_LoadRequests.end()) {
        it->second->push_back(std::move(request));
        return;
    }
    auto list = std::make_shared<RequestList>();
    list->push_back(std::move(request));
    m_LoadRequests[*path] = std::move(list);
    StartTask(OnLoadAsset(*path, type));
}

std::optional<std::string> ResourceManager::GetRealAssetPath(const std::string& abName) const {
    if (abName == kManifestBundleName) return abName;
    std::string name = text::ToLowerInvariant(abName);
    if (!name.ends_with(kBundleSuffix)) name += kBundleSuffix;
    std::optional<std::string> found;
    if (name.find('/') != std::string::npos) {
        found = name;
    } else if (m_AllManifest) {
        auto entry = std::find_if(m_AllManifest->begin(), m_AllManifest->end(),
                                  [&](const std::string& e) { return FilePart(e) == name; });
        if (entry != m_AllManifest->end()) found = *entry;
    }
    // Names come from scripts and from the manifest file; neither may leave the bundle location.
    if (found && IsSafeRelativeName(*found)) return found;
    Debug::LogError("GetRealAssetPath Error:>>" + name);
    return std::nullopt;
}

ResourceManager::AssetBundleInfo* ResourceManager::GetLoadedAssetBundle(const std::string& abPath) const {
    auto it = m_LoadedAssetBundles.find(abPath);
    if (it == m_LoadedAssetBundles.end()) return nullptr;
    if (auto deps = m_Dependencies.find(abPath); deps != m_Dependencies.end())
        for (const std::string& dependency : deps->second)
            if (!m_LoadedAssetBundles.contains(dependency)) return nullptr;
    return it->second.get();
}

void ResourceManager::Answer(LoadAssetRequest& request, const Objects& objects) {
    if (auto callback = std::exchange(request.sharpFunc, nullptr)) {
        try {
            callback(objects);
        } catch (const std::exception& e) {
            Debug::LogException(e);
        }
    }
    if (request.luaFunc) {
        lua::LuaFunction function = std::exchange(request.luaFunc, {});
        function.CallOrReport(ForScripts(objects));
        function.Dispose();
    }
}

engine::FrameTask ResourceManager::AnswerLater(std::shared_ptr<RequestList> requests) {
    co_await engine::NextFrame();
    for (LoadAssetRequest& request : *requests)
        Answer(request, Objects(request.assetNames.size()));
}

engine::FrameTask ResourceManager::OnLoadAsset(std::string abName, engine::AssetType type) {
    if (!GetLoadedAssetBundle(abName)) co_await OnLoadAssetBundle(abName, type, {});
    if (!GetLoadedAssetBundle(abName)) {
        auto list = m_LoadRequests.extract(abName);
        Debug::LogError("OnLoadAsset--->>>" + abName);
        if (list && list.mapped())
            for (LoadAssetRequest& request : *list.mapped())
                Answer(request, Objects(request.assetNames.size()));
        co_return;
    }
    auto found = m_LoadRequests.find(abName);
    if (found == m_LoadRequests.end()) co_return;
    std::shared_ptr<RequestList> list = found->second;
    // The list grows while this task waits; requests added meanwhile are served here too.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const engine::AssetType assetType = (*list)[i].assetType;
        const std::vector<std::string> names = (*list)[i].assetNames;
        Objects objects;
        for (const std::string& name : names) {
            AssetBundleInfo* info = GetLoadedAssetBundle(abName);
            if (!info || !info->m_AssetBundle) {
                objects.emplace_back();
                continue;
            }
            auto load = info->m_AssetBundle->LoadAssetAsync(name, assetType);
            co_await load;
            objects.emplace_back(load->asset());
        }
        // The callbacks leave the list first: a callback may add requests, which moves the list.
        LoadAssetRequest answering;
        answering.sharpFunc = std::exchange((*list)[i].sharpFunc, nullptr);
        answering.luaFunc = std::exchange((*list)[i].luaFunc, {});
        Answer(answering, objects);
        if (auto it = m_LoadedAssetBundles.find(abName); it != m_LoadedAssetBundles.end())
            ++it->second->m_ReferencedCount;
    }
    m_LoadRequests.erase(abName);
}

void ResourceManager::GiveBack(const std::vector<std::string>& bundles) {
    for (const std::string& bundle : bundles)
        UnloadAssetBundleInternal(bundle, false);
}

engine::FrameTask ResourceManager::OnLoadAssetBundle(std::string abName, engine::AssetType type,
                                                     std::vector<std::string> chain) {
    if (m_Fetching.contains(abName)) {
        // Another load fetches it already: one fetch, one entry.
        // The predicate reads the name from this frame: a string captured by value in a co_await
        // operand is not copied safely by every compiler.
        const std::string* name = &abName;
        co_await engine::WaitWhile([this, name] { return m_Fetching.contains(*name); });
        co_return;
    }
    if (m_LoadedAssetBundles.contains(abName)) co_return;
    m_Fetching.insert(abName);
    const std::string url = m_BaseDownloadingURL + abName;
    std::shared_ptr<engine::WebRequest> request;
    std::vector<std::string> held; // dependencies this bundle took a reference on
    if (type == engine::AssetType::AssetBundleManifest) {
        request = engine::WebRequest::GetAssetBundle(url);
    } else {
        const engine::AssetBundleManifest* manifest = m_AssetBundleManifest.Get();
        const std::vector<std::string> dependencies =
            manifest ? manifest->GetAllDependencies(abName) : std::vector<std::string>{};
        chain.push_back(abName);
        bool missing = false;
        for (const std::string& dependency : dependencies) {
            if (std::find(chain.begin(), chain.end(), dependency) != chain.end()) continue; // a cycle
            if (!m_LoadedAssetBundles.contains(dependency))
                co_await OnLoadAssetBundle(dependency, type, chain);
            if (auto it = m_LoadedAssetBundles.find(dependency); it != m_LoadedAssetBundles.end()) {
                ++it->second->m_ReferencedCount;
                held.push_back(dependency);
            } else {
                missing = true;
            }
        }
        if (missing) {
            // Without all its dependencies the bundle is of no use: nothing of it stays.
            GiveBack(held);
            m_Fetching.erase(abName);
            co_return;
        }
        if (!held.empty()) m_Dependencies[abName] = held;
        request = engine::WebRequest::GetAssetBundle(url, manifest ? manifest->GetAssetBundleHash(abName)
                                                                   : engine::Hash128{});
    }
    co_await request->SendWebRequest();
    if (std::shared_ptr<engine::AssetBundle> bundle = request->assetBundle()) {
        auto info = std::make_shared<AssetBundleInfo>();
        info->m_AssetBundle = std::move(bundle);
        m_LoadedAssetBundles[abName] = std::move(info);
    } else {
        Debug::LogWarning(abName + ": " + request->error());
        m_Dependencies.erase(abName);
        GiveBack(held);
    }
    m_Fetching.erase(abName);
}

void ResourceManager::UnloadAssetBundle(const std::string& abName, bool isThorough) {
    const std::optional<std::string> path = GetRealAssetPath(abName);
    const std::string shown = path.value_or(std::string());
    Debug::Log(std::to_string(m_LoadedAssetBundles.size()) + " assetbundle(s) in memory before unloading " +
               shown);
    if (path) UnloadAssetBundleInternal(*path, isThorough);
    Debug::Log(std::to_string(m_LoadedAssetBundles.size()) + " assetbundle(s) in memory after unloading " +
               shown);
}

void ResourceManager::UnloadAssetBundleInternal(const std::string& abName, bool isThorough) {
    AssetBundleInfo* info = GetLoadedAssetBundle(abName);
    if (!info) return;
    --info->m_ReferencedCount;
    if (info->m_ReferencedCount > 0 || m_LoadRequests.contains(abName)) return;
    if (info->m_AssetBundle) info->m_AssetBundle->Unload(isThorough);
    m_LoadedAssetBundles.erase(abName);
    Debug::Log(abName + " has been unloaded successfully");
    // The bundle gives back the references it held on its dependencies.
    if (auto dependencies = m_Dependencies.extract(abName))
        for (const std::string& dependency : dependencies.mapped())
            UnloadAssetBundleInternal(dependency, isThorough);
}

} // namespace kx
