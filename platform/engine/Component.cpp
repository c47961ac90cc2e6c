/*
 * Answers a component's name and transform from the GameObject it is attached to.
 */
#include "platform/engine/Component.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"

namespace kx::engine {

Component::Component() = default;

Transform& Component::transform() const {
    return m_gameObject->transform();
}

const std::string& Component::name() const {
    // Static, because the function returns a reference that must outlive the call.
    static const std::string unattached;
    return m_gameObject ? m_gameObject->name() : unattached;
}

void Component::SetName(std::string name) {
    if (m_gameObject) m_gameObject->SetName(std::move(name));
}

void Component::VisitFields(FieldVisitor&) {}

} // namespace kx::engine
