#pragma once
// A camera: a vertical field of view in degrees and an aspect ratio (width / height) that
// follows the screen unless set. Nothing is drawn headless; the values are what the renderer
// would use. Main thread only.
#include "platform/engine/Behaviour.h"

#include <optional>

namespace kx::engine {

class Camera : public Behaviour {
public:
    float fieldOfView = 60;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    int depth = 0;

    // Screen::width() / Screen::height() unless SetAspect was called.
    float aspect() const;
    void SetAspect(float aspect) { m_aspect = aspect; }
    void ResetAspect() { m_aspect.reset(); }

    void VisitFields(FieldVisitor& visitor) override;

private:
    std::optional<float> m_aspect;
};

// Camera under "Camera", and the renderers of the content library under their names (see
// platform/engine/content/Renderers.h). Safe to call more than once.
void RegisterCameraComponent();

} // namespace kx::engine
