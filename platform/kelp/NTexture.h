#pragma once
// Toolkit textures: a region of an engine texture with a user count. The count is bookkeeping for
// caches (who still shows it); it never frees anything by itself. Dispose hands the engine texture
// back as the destroy method says.
#include "platform/engine/Math.h"

#include <cstdint>
#include <memory>

namespace kx::kelp {

// What the toolkit needs of an engine texture; the content layer wraps its texture type in it.
class NativeTexture {
public:
    virtual ~NativeTexture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // width * height * 4 bytes of RGBA, rows top to bottom; null when the pixels are not in memory.
    virtual const std::uint8_t* rgba() const { return nullptr; }
    // Destroys the engine texture (DestroyMethod::Destroy).
    virtual void Destroy() = 0;
    // Gives the texture back to the asset system that loaded it (DestroyMethod::Unload).
    virtual void Unload() = 0;
};

using NativeTexturePtr = std::shared_ptr<NativeTexture>;

enum class DestroyMethod {
    Destroy, // the toolkit texture owns the engine texture
    Unload,  // the engine texture belongs to a loaded asset
    None,    // someone else owns the engine texture: leave it alone
};

class NTexture {
public:
    // The whole engine texture.
    explicit NTexture(NativeTexturePtr native, DestroyMethod method = DestroyMethod::Destroy);
    NTexture(NativeTexturePtr native, const engine::Rect& region,
             DestroyMethod method = DestroyMethod::Destroy);
    // A region of another toolkit texture (an image of an atlas); disposing it leaves the atlas.
    NTexture(const std::shared_ptr<NTexture>& root, const engine::Rect& region);

    const NativeTexturePtr& nativeTexture() const { return m_native; }
    const engine::Rect& region() const { return m_region; }
    float width() const { return m_region.width; }
    float height() const { return m_region.height; }
    // The atlas this is a region of, or null.
    const std::shared_ptr<NTexture>& root() const { return m_root; }

    int refCount() const { return m_refCount; }
    void AddRef() { ++m_refCount; }
    // Never goes below 0 (a surplus release is logged).
    void ReleaseRef();

    DestroyMethod destroyMethod() const { return m_destroyMethod; }
    void SetDestroyMethod(DestroyMethod method) { m_destroyMethod = method; }

    bool disposed() const { return m_disposed; }
    // Once; later calls do nothing.
    void Dispose();

private:
    NativeTexturePtr m_native;
    std::shared_ptr<NTexture> m_root;
    engine::Rect m_region;
    DestroyMethod m_destroyMethod;
    int m_refCount = 0;
    bool m_disposed = false;
};

using NTexturePtr = std::shared_ptr<NTexture>;

} // namespace kx::kelp
