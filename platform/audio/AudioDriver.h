#pragma once
// The mixer's link to the frame loop: a component on the scene object "AudioMixer" (kept across
// scene loads, made by the mixer when a source first plays) that pumps the mixer after
// LateUpdate and tells it about single-mode scene loads.
#include "platform/engine/Behaviour.h"

namespace kx::audio {

class AudioDriver final : public engine::Behaviour {
protected:
    void Awake() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    int m_sceneLoaded = 0;
};

// Marks the scene object that hears placed sources (the main camera's, as a rule).
class AudioListener final : public engine::Behaviour {};

} // namespace kx::audio
