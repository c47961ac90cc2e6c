/*
 * Ties the name "AudioListener" to its class in the engine's component registry.
 */
#include "platform/audio/AudioComponents.h"

#include "platform/audio/AudioDriver.h"
#include "platform/engine/ComponentRegistry.h"

namespace kx::audio {

void RegisterAudioComponents() {
    engine::ComponentRegistry::Register<AudioListener>("AudioListener");
}

} // namespace kx::audio
