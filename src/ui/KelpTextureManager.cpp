/*
 * Loads single images as sprites and shares one toolkit texture per normalized path. A request is
 * answered from _tPool, joins a load still running in _assetPool, or starts a new one; OnLoaded
 * then caches the texture and starts the sweep. The three maps use the same key, and
 * RemoveUnusedTexture drops an image from all of them together.
 */
#include "src/ui/KelpTextureManager.h"

#include "platform/engine/GameObject.h"
#include "platform/kelp/EngineTexture.h"
#include "src/resources/ResourceMgrEx.h"
#include "src/ui/KelpTextureMgrTimer.h"

namespace kx {

KelpTextureManager& KelpTextureManager::Instance() {
    if (!s_instance) s_instance = std::make_unique<KelpTextureManager>();
    return *s_instance;
}

// Gives every spelling of a path one cache key: "icons/a", "icons/a.png" and the full path under
// the resource root all end up the same.
std::string KelpTextureManager::NormalizePath(const std::string& path) {
    std::string normalized = path;
    if (normalized.find(kResourceRoot) == std::string::npos)
        normalized = std::string(kResourceRoot) + normalized;
    if (normalized.find(".png") == std::string::npos) normalized += ".png";
    return normalized;
}

void KelpTextureManager::GetNTexture(const std::string& path, FinishCallback finish, bool isAsyn) {
    const std::string key = NormalizePath(path);
    if (auto cached = _tPool.find(key); cached != _tPool.end()) {
        if (finish) finish(cached->second);
        return;
    }
    auto step = [this, key, finish](Asset& handle) { OnLoaded(key, &handle, finish); };
    // Even a synchronous request joins a load in progress, so its callback then runs when that
    // load completes and not before this method returns.
    if (auto pooled = _assetPool.find(key); pooled != _assetPool.end() && !pooled->second->isDone()) {
        pooled->second->completed.Add(step);
        return;
    }
    Asset::Ptr handle;
    if (isAsyn) {
        handle = ResourceMgrEx::Instance()->LoadAssetAsync(key, typeid(engine::Sprite), step);
    } else {
        handle = ResourceMgrEx::Instance()->LoadAsset(key, typeid(engine::Sprite));
        OnLoaded(key, handle.get(), finish);
    }
    // A finished load whose image is not cached (it failed) makes way for the new one.
    if (auto pooled = _assetPool.find(key); pooled != _assetPool.end()) {
        pooled->second->Release();
        _assetPool.erase(pooled);
    }
    if (handle) _assetPool[key] = handle;
}

void KelpTextureManager::OnLoaded(const std::string& path, Asset* handle, const FinishCallback& finish) {
    engine::Sprite* sprite = handle ? handle->Get<engine::Sprite>() : nullptr;
    if (!sprite || !sprite->texture()) {
        if (finish) finish(nullptr);
        return;
    }
    // Requests that joined one load each arrive here. The first caches the texture and the others
    // must share it, since the sweep judges an image by that one texture's reference count.
    if (auto cached = _tPool.find(path); cached != _tPool.end()) {
        if (finish) finish(cached->second);
        return;
    }
    // The sprite's texture belongs to its bundle, which the asset handle keeps loaded.
    auto texture = kelp::MakeNTexture(sprite->texture(), sprite->textureRect(), kelp::DestroyMethod::None);
    _tPool[path] = texture;
    _spritePool[path] = engine::Ref<engine::Sprite>(sprite);
    StartSweep();
    if (finish) finish(texture);
}

// Called for each newly cached image; the timer ignores the call while its sweep is already
// running.
void KelpTextureManager::StartSweep() {
    if (!_timer) {
        auto* go = engine::GameObject::Create("KelpTextureMgrTimer");
        // The cache outlives every scene; so must its sweep, or images freed by the windows of a
        // scene that was left would stay cached until another image came in.
        engine::DontDestroyOnLoad(go);
        _timer = engine::Ref<KelpTextureMgrTimer>(go->AddComponent<KelpTextureMgrTimer>());
    }
    if (auto* timer = _timer.Get()) timer->StartCheckUnusedTexture();
}

bool KelpTextureManager::RemoveUnusedTexture() {
    for (auto it = _tPool.begin(); it != _tPool.end();) {
        if (it->second->refCount() > 0) {
            ++it;
            continue;
        }
        // The texture goes first and the asset handle last, because the handle keeps the bundle
        // that owns the image loaded.
        it->second->Dispose();
        _spritePool.erase(it->first);
        if (auto pooled = _assetPool.find(it->first); pooled != _assetPool.end()) {
            pooled->second->Release();
            _assetPool.erase(pooled);
        }
        // Erased only now, since the lookups above still use the key stored in this entry.
        it = _tPool.erase(it);
    }
    return !_tPool.empty();
}

} // namespace kx
