/*
 * Ties a wrapper's life to the shape hosting it.
 */
#include "platform/kelp/GGraph.h"

#include <utility>

namespace kx::kelp {

void GGraph::SetNativeObject(const std::shared_ptr<GoWrapper>& wrapper) {
    if (isDisposed()) return;
    // Setting the hosted wrapper again must not dispose it, as it stays in use.
    if (m_native && m_native != wrapper) m_native->Dispose();
    m_native = wrapper;
}

void GGraph::Dispose() {
    if (isDisposed()) return;
    if (m_native) std::exchange(m_native, nullptr)->Dispose();
    GObject::Dispose();
}

} // namespace kx::kelp
