/*
 * Holds a scene object for the UI and destroys it on the first Dispose, after which new targets
 * are ignored.
 */
#include "platform/kelp/GoWrapper.h"

namespace kx::kelp {

void GoWrapper::SetWrapTarget(engine::GameObject* target, bool cloneMaterial) {
    if (m_disposed) return;
    m_target = target;
    m_cloneMaterial = cloneMaterial;
}

void GoWrapper::Dispose() {
    if (m_disposed) return;
    m_disposed = true;
    if (engine::GameObject* target = m_target.Get()) engine::Destroy(target);
    m_target = nullptr;
}

} // namespace kx::kelp
