/*
 * Opens bundles, keeps a process-wide list of the loaded ones and turns their entries into engine
 * objects. The load functions end in LoadFromContents, which refuses a duplicate name, registers
 * scenes and adds the bundle to the list. An asset load resolves name and type to an index through
 * Target, looks in m_objects, and reads, decodes and creates only when nothing is cached there.
 * The async forms hand file reading and decoding to ContentOperation::Start and leave list, cache
 * and object creation to Finalize. Both forms share one cache, so they give the same object.
 */
#include "platform/engine/content/AssetBundle.h"

#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/content/AssetDecoder.h"
#include "platform/engine/content/BundleSceneSource.h"

#include <fmt/format.h>

#include <algorithm>

namespace kx::engine {

namespace {

// Holds a strong reference to each loaded bundle, so a bundle stays loaded even when the caller
// drops the returned pointer.
std::vector<std::shared_ptr<AssetBundle>>& Loaded() {
    static std::vector<std::shared_ptr<AssetBundle>> loaded;
    return loaded;
}

// Needs a valid index, as Target returns when it is not -1. It touches only the const contents and
// no bundle state, which lets LoadAssetAsync run it as background work. A failed read comes back
// as a DecodedAsset with error set, so callers handle read and decode failures alike in
// CreateAsset.
DecodedAsset ReadAndDecode(const BundleContents& contents, int index) {
    const auto& asset = contents.index().assets[static_cast<size_t>(index)];
    std::string error;
    auto bytes = contents.zip().Read(asset.path, &error, ReadBound(asset.type, contents.zip().limits()));
    if (!bytes) {
        DecodedAsset failed;
        failed.error = fmt::format("{0}: {1}", contents.path(), error);
        return failed;
    }
    return DecodeAsset(asset.path, asset.type, std::move(*bytes));
}

} // namespace

// Result box shared by the request and its work: the work fills it and Finalize moves the asset
// out. Defined here so that the header does not need the decoder's types.
struct AssetBundleRequest::Decoded {
    DecodedAsset asset;
};

// ---- opening

AssetBundle::AssetBundle(std::shared_ptr<const BundleContents> contents) : m_contents(std::move(contents)) {}

AssetBundle::~AssetBundle() = default;

std::shared_ptr<AssetBundle> AssetBundle::LoadFromContents(std::shared_ptr<const BundleContents> contents,
                                                           std::string* error) {
    KX_ASSERT_MAIN_THREAD();
    for (const auto& other : Loaded()) {
        // The name compared is the one in the index, not the path: two different files that both
        // call themselves "ui/login.bundle" cannot be loaded together.
        if (other->name() == contents->index().name) {
            std::string why =
                fmt::format("The AssetBundle '{0}' can't be loaded because another AssetBundle with "
                            "the same files is already loaded.",
                            contents->path());
            Debug::LogError(why);
            if (error) *error = why;
            return nullptr;
        }
    }
    // The contents are copied here and moved on the next line, so the bundle and its scene source
    // share one opened archive.
    std::shared_ptr<AssetBundle> bundle(new AssetBundle(contents));
    auto scenes = std::make_shared<BundleSceneSource>(std::move(contents));
    // A bundle without scenes never reaches SceneManager, and its m_scenes stays null, which
    // Unload checks.
    if (!scenes->empty()) {
        bundle->m_scenes = scenes;
        SceneManager::AddSource(scenes);
    }
    Loaded().push_back(bundle);
    return bundle;
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromFile(const std::string& path) {
    std::string error;
    auto contents = BundleContents::Open(path, error);
    if (!contents) {
        Debug::LogError("Unable to open archive file: " + error);
        return nullptr;
    }
    // No error string is passed because LoadFromContents logs a refused name itself.
    return LoadFromContents(std::move(contents), nullptr);
}

std::shared_ptr<AssetBundle> AssetBundle::LoadFromMemory(std::string bytes) {
    std::string error;
    auto contents = BundleContents::OpenMemory(std::move(bytes), error);
    if (!contents) {
        Debug::LogError("Unable to open archive in memory: " + error);
        return nullptr;
    }
    return LoadFromContents(std::move(contents), nullptr);
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path) {
    std::shared_ptr<AssetBundleCreateRequest> request(new AssetBundleCreateRequest());
    // The work reads the path from the request, since the caller's string may be gone by the time
    // it runs.
    request->m_path = path;
    AssetBundleCreateRequest* raw = request.get();
    ContentOperation::Start(request,
                            [raw] { raw->m_contents = BundleContents::Open(raw->m_path, raw->m_openError); });
    return request;
}

std::shared_ptr<AssetBundle> AssetBundleCreateRequest::assetBundle() {
    Complete();
    return m_bundle;
}

// Second half of LoadFromFileAsync. The duplicate name check happens here rather than at the
// start, so of two pending opens of one bundle the first to be finalized wins and the other ends
// with an error.
void AssetBundleCreateRequest::Finalize() {
    if (!m_contents) {
        Debug::LogError("Unable to open archive file: " + m_openError);
        Finish(m_openError);
        return;
    }
    std::string error;
    m_bundle = AssetBundle::LoadFromContents(std::move(m_contents), &error);
    SetProgress(1);
    // The string is still empty when the bundle was loaded, and carries the reason when the name
    // was taken.
    Finish(error);
}

std::vector<std::shared_ptr<AssetBundle>> AssetBundle::GetAllLoadedAssetBundles() {
    return Loaded();
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
    // Iterates over a copy because Unload erases from the list, which would invalidate the loop's
    // iterators.
    for (const auto& bundle : std::vector(Loaded()))
        bundle->Unload(unloadAllObjects);
}

// Repeated calls do nothing. m_contents is kept, so name(), path() and the name lists still work
// afterwards, while Contains and the loads check m_loaded.
void AssetBundle::Unload(bool unloadAllLoadedObjects) {
    KX_ASSERT_MAIN_THREAD();
    if (!m_loaded) return;
    // Cleared before the teardown, so a call that comes back in from one of the steps below
    // returns at the check above.
    m_loaded = false;
    // Keep this alive while it leaves the list that owns it.
    auto self = shared_from_this();
    std::erase(Loaded(), self);
    if (m_scenes) SceneManager::RemoveSource(m_scenes);
    m_scenes.reset();
    m_objects.Clear(unloadAllLoadedObjects);
}

// ---- contents

bool AssetBundle::Contains(std::string_view name) const {
    return m_loaded && m_contents->Find(name) >= 0;
}

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
    std::vector<std::string> names;
    for (const auto& asset : m_contents->index().assets)
        if (asset.type != AssetType::SceneAsset) names.push_back(asset.path);
    return names;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
    std::vector<std::string> names;
    for (const auto& asset : m_contents->index().assets)
        if (asset.type == AssetType::SceneAsset) names.push_back(asset.path);
    return names;
}

bool AssetBundle::isStreamedSceneAssetBundle() const {
    const auto& assets = m_contents->index().assets;
    // The empty check is needed because all_of is true for an empty range, and a bundle without
    // entries is not a scene bundle.
    return !assets.empty() && std::all_of(assets.begin(), assets.end(),
                                          [](const auto& a) { return a.type == AssetType::SceneAsset; });
}

// ---- loading

int AssetBundle::Target(std::string_view name, AssetType type) const {
    int index = m_contents->Find(name);
    if (index < 0 || !CanLoadAs(m_contents->index().assets[static_cast<size_t>(index)].type, type)) return -1;
    return index;
}

Object* AssetBundle::LoadAsset(std::string_view name, AssetType type) {
    KX_ASSERT_MAIN_THREAD();
    if (!m_loaded) {
        Debug::LogError(fmt::format("LoadAsset {0}: the AssetBundle {1} has been unloaded", name, path()));
        return nullptr;
    }
    int index = Target(name, type);
    if (index < 0) return nullptr;
    // The cache is keyed by index and requested type, so asking by another name that resolves to
    // the same entry finds the same object.
    if (Object* cached = m_objects.Find(index, type)) return cached;
    DecodedAsset decoded = ReadAndDecode(*m_contents, index);
    std::string error;
    Object* made = CreateAsset(std::move(decoded), error);
    if (!made) {
        Debug::LogError("LoadAsset failed: " + error);
        return nullptr;
    }
    return m_objects.Keep(index, type, made);
}

// Assets that fail to load are left out, so the result can be shorter than the list of matching
// entries. On an unloaded bundle each matching entry logs an error and the result is empty.
std::vector<Object*> AssetBundle::LoadAllAssets(AssetType type) {
    std::vector<Object*> all;
    const auto& assets = m_contents->index().assets;
    for (const auto& asset : assets) {
        if (!CanLoadAs(asset.type, type)) continue;
        if (Object* o = LoadAsset(asset.path, type)) all.push_back(o);
    }
    return all;
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view name, AssetType type) {
    KX_ASSERT_MAIN_THREAD();
    std::shared_ptr<AssetBundleRequest> request(new AssetBundleRequest());
    // A weak reference, so a pending request does not keep the bundle alive; Finalize has to lock
    // it again.
    request->m_bundle = weak_from_this();
    request->m_type = type;
    request->m_index = m_loaded ? Target(name, type) : -1;
    if (request->m_index < 0 || m_objects.Find(request->m_index, type)) {
        // Nothing to read: the answer is known now.
        request->m_asset = request->m_index < 0 ? nullptr : LoadAsset(name, type);
        request->SetProgress(1);
        // A missing name or wrong type in a loaded bundle finishes with an empty error and a null
        // asset; only an unloaded bundle gives a reason.
        request->Finish(m_loaded ? "" : "the AssetBundle has been unloaded");
        return request;
    }
    auto decoded = std::make_shared<AssetBundleRequest::Decoded>();
    request->m_decoded = decoded;
    // The work holds its own references to the contents and the result box, so both stay valid if
    // the bundle is unloaded during the read.
    ContentOperation::Start(request, [contents = m_contents, index = request->m_index, decoded] {
        decoded->asset = ReadAndDecode(*contents, index);
    });
    return request;
}

Object* AssetBundleRequest::asset() {
    Complete();
    return m_asset.Get();
}

// Checks the bundle and the cache again, because both may have changed since LoadAssetAsync looked
// at them.
void AssetBundleRequest::Finalize() {
    auto bundle = m_bundle.lock();
    SetProgress(1);
    if (!bundle || !bundle->isLoaded()) {
        Finish("the AssetBundle has been unloaded");
        return;
    }
    // A synchronous load of the same asset may have finished first.
    if (Object* cached = bundle->m_objects.Find(m_index, m_type)) {
        m_asset = cached;
        Finish();
        return;
    }
    std::string error;
    Object* made = CreateAsset(std::move(m_decoded->asset), error);
    m_decoded.reset();
    if (!made) {
        Debug::LogError("LoadAssetAsync failed: " + error);
        Finish(error);
        return;
    }
    m_asset = bundle->m_objects.Keep(m_index, m_type, made);
    Finish();
}

} // namespace kx::engine
