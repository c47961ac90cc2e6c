#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/content/Sprite.h"
#include "platform/kelp/NTexture.h"
#include "src/resources/Asset.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace kx {

class KelpTextureMgrTimer;

// The cache of single images of the shell's own assets that image loaders show ("tex://"). Each
// image is loaded once as a sprite; its users are counted in the toolkit texture's reference
// count, and a sweep every 10 seconds lets go of images nobody shows. Main thread only.
class KelpTextureManager {
public:
    using FinishCallback = std::function<void(const kelp::NTexturePtr& texture)>;

    static inline std::unique_ptr<KelpTextureManager> s_instance;

    std::map<std::string, kelp::NTexturePtr> _tPool;
    std::map<std::string, engine::Ref<engine::Sprite>> _spritePool;
    std::map<std::string, Asset::Ptr> _assetPool;
    engine::Ref<KelpTextureMgrTimer> _timer;

    // Created on first use, never destroyed.
    static KelpTextureManager& Instance();

    // The image at `path` (prefixed with the resource root and suffixed ".png" when it lacks
    // them): `finish` receives the cached texture, or null when the image cannot be loaded or is
    // not a sprite. Requests for an image that is still loading join that load. An asynchronous
    // load of a path no manifest knows throws FileNotFoundException to the caller.
    void GetNTexture(const std::string& path, FinishCallback finish, bool isAsyn);
    // Disposes the textures nobody references; whether textures remain cached.
    bool RemoveUnusedTexture();

    static std::string NormalizePath(const std::string& path);

private:
    void OnLoaded(const std::string& path, Asset* handle, const FinishCallback& finish);
    void StartSweep();
};

} // namespace kx
