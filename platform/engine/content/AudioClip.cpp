/*
 * Creates audio clips that share their encoded bytes, and hands each one to the engine through
 * AdoptAsset.
 */
#include "platform/engine/content/AudioClip.h"

namespace kx::engine {

AudioClip* AudioClip::Create(std::string name, const AudioInfo& info,
                             std::shared_ptr<const std::string> bytes) {
    return AdoptAsset(std::unique_ptr<AudioClip>(new AudioClip(std::move(name), info, std::move(bytes))));
}

} // namespace kx::engine
