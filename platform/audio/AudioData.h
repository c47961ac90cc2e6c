#pragma once
// Decoded sound: interleaved float samples at the file's own rate and channel count. Decoding
// goes through libsndfile (WAV, Ogg Vorbis, FLAC and the other formats it reads). Thread-safe.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kx::engine {
class AudioClip;
}

namespace kx::audio {

struct AudioData {
    int rate = 0;
    int channels = 0;
    std::vector<float> samples; // frames * channels, interleaved, nominally in [-1, 1]

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

using AudioDataPtr = std::shared_ptr<const AudioData>;

// The whole file decoded; null with a reason when the bytes are not a sound file libsndfile can
// decode or hold no frames.
AudioDataPtr DecodeAudio(std::string_view bytes, std::string& error);

// The decoded samples of an engine clip, decoded once per clip file and shared while the clip's
// file is alive. Null with a reason when the clip carries no file or it does not decode.
// Main thread.
AudioDataPtr ClipData(const engine::AudioClip& clip, std::string& error);

} // namespace kx::audio
