#pragma once
// A sound file known by its format facts (headless: no playback buffer).
#include "platform/engine/content/AssetObject.h"
#include "platform/engine/content/AudioInfo.h"

namespace kx::engine {

class AudioClip final : public AssetObject {
public:
    static AudioClip* Create(std::string name, const AudioInfo& info);

    // Seconds.
    float length() const { return m_info.length(); }
    int frequency() const { return m_info.frequency; }
    int channels() const { return m_info.channels; }
    uint64_t samples() const { return m_info.samples; }
    AssetType assetType() const override { return AssetType::AudioClip; }

private:
    AudioClip(std::string name, const AudioInfo& info) : AssetObject(std::move(name)), m_info(info) {}
    AudioInfo m_info;
};

} // namespace kx::engine
