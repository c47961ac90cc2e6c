#pragma once
// The battle camera rig: corrects the field of view of its cameras for the screen's shape at
// creation and shakes the rig on the scripts' request. Main thread only.
#include "platform/engine/Behaviour.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Ref.h"

#include <optional>

namespace kx::battle {

class BattleCameraManager : public engine::Behaviour {
public:
    static constexpr float devWidth = 10.8f;
    static constexpr float devHeight = 9.6f;

    float ShakeTime = 0.5f;
    float ShakeAmount = 1;
    float ShakeSpeed = 1;
    std::optional<engine::TaskHandle> shakeCor;
    engine::Ref<engine::Camera> _HighestCamera;
    engine::Ref<engine::Camera> camera;

    void Awake() override { SetCamaraFov(); }
    // Every camera in this object and its active children: fov = (X / Y) * fov / aspect, with X
    // and Y the UI stage's design resolution; nothing when either is 0 or less.
    void SetCamaraFov();
    // Ignored while a shake runs.
    void CameraShake(float shakeTime, float shakeSpeed, float shakeAmount);
    void Reset() {}
    bool shaking() const { return shakeCor.has_value(); }

    void VisitFields(engine::FieldVisitor& visitor) override;

private:
    engine::FrameTask Shake(float shakeTime, float shakeSpeed, float shakeAmount);
};

} // namespace kx::battle
