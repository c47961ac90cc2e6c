/*
 * Shows a scene object through a wrapper held by value, so the wrapper lasts exactly as long as
 * the loader.
 */
#include "platform/kelp/GLoader3D.h"

namespace kx::kelp {

void GLoader3D::SetWrapTarget(engine::GameObject* target, bool cloneMaterial, float width, float height) {
    if (isDisposed()) return;
    m_wrapper.SetWrapTarget(target, cloneMaterial);
    SetSize(width, height);
}

void GLoader3D::Dispose() {
    if (isDisposed()) return;
    m_wrapper.Dispose();
    GObject::Dispose();
}

} // namespace kx::kelp
