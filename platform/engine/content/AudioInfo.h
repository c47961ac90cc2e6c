#pragma once
// What the engine knows of an audio file without playing it: rate, channels, sample frames.
// Read from the headers of WAV (RIFF PCM) and Ogg Vorbis files. Thread-safe.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

struct AudioInfo {
    int frequency = 0; // samples per second
    int channels = 0;
    uint64_t samples = 0; // sample frames per channel
    float length() const {
        return frequency > 0 ? static_cast<float>(static_cast<double>(samples) / frequency) : 0.f;
    }
};

// The facts together with the file itself, which a player decodes when it plays the clip.
struct EncodedAudio {
    AudioInfo info;
    std::shared_ptr<const std::string> bytes;
};

// By content (RIFF/WAVE or OggS); std::nullopt with a reason otherwise.
std::optional<AudioInfo> ReadAudioInfo(std::string_view bytes, std::string& error);

} // namespace kx::engine
