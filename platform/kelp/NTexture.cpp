/*
 * Ties a region to an engine texture, counts its users and releases the engine texture at most
 * once, on Dispose.
 */
#include "platform/kelp/NTexture.h"

#include "platform/kelp/Log.h"

namespace kx::kelp {
namespace {

engine::Rect WholeOf(const NativeTexturePtr& native) {
    return native
               ? engine::Rect(0, 0, static_cast<float>(native->width()), static_cast<float>(native->height()))
               : engine::Rect();
}

} // namespace

// The pointer is copied, not moved, because WholeOf reads it in the same call and argument order
// is unspecified.
NTexture::NTexture(NativeTexturePtr native, DestroyMethod method)
    : NTexture(native, WholeOf(native), method) {}

NTexture::NTexture(NativeTexturePtr native, const engine::Rect& region, DestroyMethod method)
    : m_native(std::move(native)), m_region(region), m_destroyMethod(method) {}

NTexture::NTexture(const std::shared_ptr<NTexture>& root, const engine::Rect& region)
    : m_native(root ? root->nativeTexture() : nullptr), m_root(root), m_region(region),
      m_destroyMethod(DestroyMethod::None) {}

void NTexture::ReleaseRef() {
    if (m_refCount == 0) {
        LogWarning("NTexture released more often than referenced");
        return;
    }
    --m_refCount;
}

void NTexture::Dispose() {
    if (m_disposed) return;
    m_disposed = true;
    // A region of an atlas never releases the engine texture; it only drops its references, so the
    // atlas keeps its pixels.
    if (m_native && !m_root) {
        if (m_destroyMethod == DestroyMethod::Destroy) m_native->Destroy();
        if (m_destroyMethod == DestroyMethod::Unload) m_native->Unload();
    }
    m_native = nullptr;
    m_root = nullptr;
}

} // namespace kx::kelp
