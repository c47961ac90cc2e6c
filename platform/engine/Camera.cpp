/*
 * Computes a camera's aspect ratio, names the serialized fields of Camera and RectTransform, and
 * registers both types under fixed names.
 */
#include "platform/engine/Camera.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldVisitor.h"
#include "platform/engine/Screen.h"

namespace kx::engine {

float Camera::aspect() const {
    if (m_aspect) return *m_aspect;
    const int h = Screen::height();
    // The cast before dividing keeps the fraction: 1920 by 1080 gives about 1.78, not 1. A height
    // of zero gives 1 instead of a division by zero.
    return h > 0 ? static_cast<float>(Screen::width()) / static_cast<float>(h) : 1.0f;
}

void Camera::VisitFields(FieldVisitor& visitor) {
    Behaviour::VisitFields(visitor);
    visitor.Field("fieldOfView", fieldOfView);
    visitor.Field("nearClipPlane", nearClipPlane);
    visitor.Field("farClipPlane", farClipPlane);
    visitor.Field("depth", depth);
}

void RegisterCameraComponent() {
    // Checked first, so a repeated call leaves the existing entry alone.
    if (!ComponentRegistry::IsRegistered("Camera")) ComponentRegistry::Register<Camera>("Camera");
}

} // namespace kx::engine

#include "platform/engine/RectTransform.h"

namespace kx::engine {

void RectTransform::VisitFields(FieldVisitor& visitor) {
    visitor.Field("anchorMin", anchorMin);
    visitor.Field("anchorMax", anchorMax);
    visitor.Field("offsetMin", offsetMin);
    visitor.Field("offsetMax", offsetMax);
    visitor.Field("pivot", pivot);
}

void RegisterRectTransformComponent() {
    if (!ComponentRegistry::IsRegistered("RectTransform"))
        ComponentRegistry::Register<RectTransform>("RectTransform");
}

} // namespace kx::engine
