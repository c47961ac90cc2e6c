#pragma once
// A sound file: its format facts and the encoded file, which platform/audio decodes to play.
#include "platform/engine/content/AssetObject.h"
#include "platform/engine/content/AudioInfo.h"

namespace kx::engine {

class AudioClip final : public AssetObject {
public:
    // `bytes` is the clip's file (WAV, Ogg Vorbis), kept for the player to decode; may be null.
    static AudioClip* Create(std::string name, const AudioInfo& info,
                             std::shared_ptr<const std::string> bytes = nullptr);

    // Seconds.
    float length() const { return m_info.length(); }
    int frequency() const { return m_info.frequency; }
    int channels() const { return m_info.channels; }
    uint64_t samples() const { return m_info.samples; }
    // The encoded file; null for a clip made without one.
    const std::shared_ptr<const std::string>& bytes() const { return m_bytes; }
    AssetType assetType() const override { return AssetType::AudioClip; }

private:
    AudioClip(std::string name, const AudioInfo& info, std::shared_ptr<const std::string> bytes)
        : AssetObject(std::move(name)), m_info(info), m_bytes(std::move(bytes)) {}
    AudioInfo m_info;
    std::shared_ptr<const std::string> m_bytes;
};

} // namespace kx::engine
