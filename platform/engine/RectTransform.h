#pragma once
// The rectangle layout of a scene object placed on a canvas: anchors, offsets and pivot beside
// the object's Transform. Kept as data headless. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace kx::engine {

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 offsetMin{0, 0};
    Vector2 offsetMax{0, 0};
    Vector2 pivot{0.5f, 0.5f};

    void VisitFields(FieldVisitor& visitor) override;
};

// "RectTransform"; safe to call more than once.
void RegisterRectTransformComponent();

} // namespace kx::engine
