#include "platform/engine/content/AudioClip.h"

namespace kx::engine {

AudioClip* AudioClip::Create(std::string name, const AudioInfo& info) {
    return AdoptAsset(std::unique_ptr<AudioClip>(new AudioClip(std::move(name), info)));
}

} // namespace kx::engine
