/*
 * Ties the mixer to engine events: the scene subscription taken in Awake lasts until OnDestroy,
 * which hands back the stored id so the lambda is no longer called.
 */
#include "platform/audio/AudioDriver.h"

#include "platform/audio/AudioMixer.h"
#include "platform/engine/SceneManager.h"

namespace kx::audio {

void AudioDriver::Awake() {
    m_sceneLoaded =
        engine::SceneManager::sceneLoaded().Connect([](engine::Scene, engine::LoadSceneMode mode) {
            if (mode == engine::LoadSceneMode::Single) AudioMixer::Instance().StopNonPersistent();
        });
}

void AudioDriver::LateUpdate() {
    AudioMixer::Instance().Pump();
}

void AudioDriver::OnDestroy() {
    engine::SceneManager::sceneLoaded().Disconnect(m_sceneLoaded);
}

} // namespace kx::audio
