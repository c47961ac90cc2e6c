#pragma once
// The facade's "SoundManager": music with cross-fades, sound effects and UI sounds for the
// scripts, over the sound helper package (platform/audio). Clips load by asset path through the
// resource service and stay cached; the player's two volumes live in the persistent settings.
#include "platform/audio/AudioMixer.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Ref.h"

#include <map>
#include <string>
#include <string_view>

namespace kx::engine {
class AudioClip;
class GameObject;
} // namespace kx::engine

namespace kx {

class SoundManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "SoundManager";
    static constexpr const char* kMusicKey = "Code/Quillwork_Music";
    static constexpr const char* kSoundKey = "Code/Quillwork_Sound";
    static constexpr float kDefaultVolume = 0.5f;
    static constexpr float kMusicFade = 2.0f;      // seconds
    static constexpr float kNextMusicDelay = 1.0f; // seconds

    struct CachedClip {
        engine::Ref<engine::AudioClip> clip;
        audio::AudioDataPtr data;
    };
    // Asset path -> loaded clip; never emptied.
    std::map<std::string, CachedClip, std::less<>> dic;
    std::string nextPath;
    float nextTime = 0;

    // The cached clip, or the clip loaded through the resource service; null (warning
    // "找不到音频文件:" + path, nothing cached) when it is not found or does not decode.
    engine::AudioClip* LoadAudioClip(const std::string& path);

    // Each returns the package's source id, 0 when nothing plays.
    audio::SourceId PlayMusic(const std::string& path);
    audio::SourceId PlayMusic(const std::string& path, float volume, bool loop, bool persist);
    audio::SourceId PlayMusic(const std::string& path, float volume, bool loop, bool persist, float fadeIn,
                              float fadeOut);
    void NextMusic(const std::string& path, bool wait = false);
    void PlayNextMusic();
    void StopLastMusic();
    audio::SourceId PlaySound(const std::string& path, bool loop = false, float volume = 1,
                              engine::GameObject* source = nullptr);
    audio::SourceId PlayUI(const std::string& path);
    audio::SourceId PlayUI(const std::string& path, bool loop, float volume = 1);
    void StopMusic(const std::string& path, float fade);
    void StopSound(const std::string& path, float fade);
    void StopUI(const std::string& path, float fade);
    void StopAll();
    void StopAllMusic(float fade = 0);
    void StopAllSounds();
    void StopAllUI();
    void PauseAll();
    void PauseAllMusic();
    void PauseAllSounds();
    void PauseAllUI();
    void ResumeAll();
    void ResumeAllMusic();
    void ResumeAllSounds();
    void ResumeAllUI();
    void SetGlobalVolume(float v);
    void SetMusicVolume(float v);
    void SetSoundVolume(float v);
    void SetMusicValue(float v);
    void SetSoundValue(float v);
    float GetMusicValue() const;
    float GetSoundValue() const;
    void SetSoundPitch(float p);

    // Below 0.001 is 0, above 0.999 is 1 (and a value that is not a number is 0).
    static float ClampVolume(float v);

protected:
    void Start() override;

private:
    const audio::AudioDataPtr* Data(const std::string& path);
    audio::SourceId PlayAsMusic(const std::string& path, float volume, bool loop, bool persist, float fadeIn,
                                float fadeOut);
    audio::SourceId PlayAsUI(const std::string& path, bool loop, float volume);
};

} // namespace kx
