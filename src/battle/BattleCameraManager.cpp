/*
 * Scales the cameras' field of view and shakes the rig with a frame task. CameraShake and Shake
 * share shakeCor: empty means idle, an invalid handle marks a shake being started, and a valid one
 * names its task.
 */
#include "src/battle/BattleCameraManager.h"

#include "platform/engine/FieldVisitor.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/kelp/UIContentScaler.h"

namespace kx::battle {

// With a 1080 x 1920 design (ratio 0.5625), a field of view of 60 and an aspect of 0.5 give 67.5.
// The result replaces the input, so a repeated call scales again.
void BattleCameraManager::SetCamaraFov() {
    const int x = kelp::UIContentScaler::designResolutionX();
    const int y = kelp::UIContentScaler::designResolutionY();
    if (x <= 0 || y <= 0) return;
    for (engine::Camera* cam : gameObject()->GetComponentsInChildren<engine::Camera>()) {
        const float ratio = static_cast<float>(x) / static_cast<float>(y);
        cam->fieldOfView = ratio * cam->fieldOfView / cam->aspect();
    }
}

void BattleCameraManager::CameraShake(float shakeTime, float shakeSpeed, float shakeAmount) {
    // A shake whose task was stopped with its object no longer counts as running.
    if (shakeCor && (!shakeCor->valid() || IsTaskRunning(*shakeCor))) return;
    // Marked before the task starts: its first step runs inside StartTask.
    shakeCor = engine::TaskHandle{};
    engine::TaskHandle handle = StartTask(Shake(shakeTime, shakeSpeed, shakeAmount));
    // A shake with no time to run ends inside StartTask and clears the mark; storing its handle
    // then would make shaking() true for good.
    if (shakeCor) shakeCor = handle;
}

engine::FrameTask BattleCameraManager::Shake(float shakeTime, float shakeSpeed, float shakeAmount) {
    engine::Transform& rig = transform();
    const engine::Vector3 origin = rig.position();
    float elapsed = 0;
    while (elapsed < shakeTime) {
        const engine::Vector3 target = origin + engine::Random::insideUnitSphere() * shakeAmount;
        rig.SetLocalPosition(
            engine::Vector3::Lerp(rig.localPosition(), target, engine::Time::deltaTime() * shakeSpeed));
        co_await engine::NextFrame{};
        elapsed += engine::Time::deltaTime();
    }
    // Puts the rig back exactly, so the random offsets of successive shakes do not add up.
    rig.SetPosition(origin);
    shakeCor.reset();
}

void BattleCameraManager::VisitFields(engine::FieldVisitor& visitor) {
    visitor.Field("ShakeTime", ShakeTime);
    visitor.Field("ShakeAmount", ShakeAmount);
    visitor.Field("ShakeSpeed", ShakeSpeed);
    visitor.Field("_HighestCamera", _HighestCamera);
    visitor.Field("camera", camera);
}

} // namespace kx::battle
