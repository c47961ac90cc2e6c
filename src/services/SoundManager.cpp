#include "src/services/SoundManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/FrameTask.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/content/AudioClip.h"
#include "src/resources/ResourceMgrEx.h"

#include <algorithm>
#include <cmath>

namespace kx {

namespace {

using audio::AudioMixer;
using audio::AudioType;

AudioMixer& Mixer() {
    return AudioMixer::Instance();
}

engine::FrameTask PlayNextMusicLater(SoundManager* self) {
    co_await engine::WaitForSeconds(SoundManager::kNextMusicDelay);
    self->PlayNextMusic();
}

} // namespace

float SoundManager::ClampVolume(float v) {
    if (std::isnan(v) || v < 0.001f) return 0.0f;
    if (v > 0.999f) return 1.0f;
    return v;
}

void SoundManager::Start() {
    Mixer().SetTypeVolume(AudioType::Music, GetMusicValue());
    Mixer().SetTypeVolume(AudioType::Sound, GetSoundValue());
    Mixer().SetTypeVolume(AudioType::UISound, GetSoundValue());
}

const audio::AudioDataPtr* SoundManager::Data(const std::string& path) {
    if (!LoadAudioClip(path)) return nullptr;
    return &dic.find(path)->second.data;
}

engine::AudioClip* SoundManager::LoadAudioClip(const std::string& path) {
    if (auto it = dic.find(path); it != dic.end()) {
        if (engine::AudioClip* clip = it->second.clip.Get()) return clip;
        dic.erase(it); // the asset was unloaded under the cache: load it again
    }
    engine::AudioClip* clip = ResourceMgrEx::Instance()->LoadAudio(path);
    std::string error;
    audio::AudioDataPtr data = clip ? audio::ClipData(*clip, error) : nullptr;
    if (!data) {
        engine::Debug::LogWarning("找不到音频文件:" + path);
        return nullptr;
    }
    dic[path] = CachedClip{clip, std::move(data)};
    return clip;
}

audio::SourceId SoundManager::PlayAsMusic(const std::string& path, float volume, bool loop, bool persist,
                                          float fadeIn, float fadeOut) {
    const audio::AudioDataPtr* data = Data(path);
    if (!data) return 0;
    // The music playing now gives way, each over its own fade-out.
    for (const auto& music : Mixer().PlayingMusic())
        if (!music.stopping) Mixer().Stop(music.id, -1);
    audio::PlayOptions options;
    options.volume = volume;
    options.loop = loop;
    options.persist = persist;
    options.fadeIn = fadeIn;
    options.fadeOut = fadeOut;
    return Mixer().Play(AudioType::Music, *data, options, path);
}

audio::SourceId SoundManager::PlayMusic(const std::string& path) {
    return PlayAsMusic(path, Mixer().typeVolume(AudioType::Music), true, true, kMusicFade, kMusicFade);
}

audio::SourceId SoundManager::PlayMusic(const std::string& path, float volume, bool loop, bool persist) {
    return PlayAsMusic(path, std::min(volume, Mixer().typeVolume(AudioType::Music)), loop, persist,
                       kMusicFade, kMusicFade);
}

audio::SourceId SoundManager::PlayMusic(const std::string& path, float volume, bool loop, bool persist,
                                        float fadeIn, float fadeOut) {
    return PlayAsMusic(path, std::min(volume, Mixer().typeVolume(AudioType::Music)), loop, persist, fadeIn,
                       fadeOut);
}

void SoundManager::NextMusic(const std::string& path, bool) {
    if (path == nextPath) return;
    nextPath = path;
    Mixer().StopAll(AudioType::Music, nextTime);
    StartTask(PlayNextMusicLater(this));
}

void SoundManager::PlayNextMusic() {
    StopLastMusic();
    PlayMusic(nextPath);
}

void SoundManager::StopLastMusic() {
    const auto music = Mixer().PlayingMusic();
    if (!music.empty()) Mixer().Remove(music.back().id);
}

audio::SourceId SoundManager::PlaySound(const std::string& path, bool loop, float volume,
                                        engine::GameObject* source) {
    const audio::AudioDataPtr* data = Data(path);
    if (!data) return 0;
    audio::PlayOptions options;
    options.volume = volume;
    options.loop = loop;
    options.at = source;
    return Mixer().Play(AudioType::Sound, *data, options, path);
}

audio::SourceId SoundManager::PlayAsUI(const std::string& path, bool loop, float volume) {
    const audio::AudioDataPtr* data = Data(path);
    if (!data) {
        engine::Debug::LogWarning("-------AudioClip null return " + path);
        return 0;
    }
    audio::PlayOptions options;
    options.volume = volume;
    options.loop = loop;
    return Mixer().Play(AudioType::UISound, *data, options, path);
}

audio::SourceId SoundManager::PlayUI(const std::string& path) {
    if (Mixer().typeVolume(AudioType::UISound) <= 0) return 0;
    return PlayAsUI(path, false, 1);
}

audio::SourceId SoundManager::PlayUI(const std::string& path, bool loop, float volume) {
    return PlayAsUI(path, loop, volume);
}

void SoundManager::StopMusic(const std::string&, float fade) {
    Mixer().StopAll(AudioType::Music, fade);
}
void SoundManager::StopSound(const std::string&, float fade) {
    Mixer().StopAll(AudioType::Sound, fade);
}
void SoundManager::StopUI(const std::string&, float fade) {
    Mixer().StopAll(AudioType::UISound, fade);
}
void SoundManager::StopAll() {
    Mixer().StopAll();
}
void SoundManager::StopAllMusic(float fade) {
    Mixer().StopAll(AudioType::Music, fade);
}
void SoundManager::StopAllSounds() {
    Mixer().StopAll(AudioType::Sound);
}
void SoundManager::StopAllUI() {
    Mixer().StopAll(AudioType::UISound);
}
void SoundManager::PauseAll() {
    Mixer().PauseAll();
}
void SoundManager::PauseAllMusic() {
    Mixer().PauseAll(AudioType::Music);
}
void SoundManager::PauseAllSounds() {
    Mixer().PauseAll(AudioType::Sound);
}
void SoundManager::PauseAllUI() {
    Mixer().PauseAll(AudioType::UISound);
}
void SoundManager::ResumeAll() {
    Mixer().ResumeAll();
}
void SoundManager::ResumeAllMusic() {
    Mixer().ResumeAll(AudioType::Music);
}
void SoundManager::ResumeAllSounds() {
    Mixer().ResumeAll(AudioType::Sound);
}
void SoundManager::ResumeAllUI() {
    Mixer().ResumeAll(AudioType::UISound);
}

void SoundManager::SetGlobalVolume(float v) {
    Mixer().SetGlobalVolume(ClampVolume(v));
}

void SoundManager::SetMusicVolume(float v) {
    v = ClampVolume(v);
    SetMusicValue(v);
    Mixer().SetTypeVolume(AudioType::Music, v);
    for (const auto& music : Mixer().PlayingMusic())
        Mixer().SetSourceVolume(music.id, v);
}

void SoundManager::SetSoundVolume(float v) {
    v = ClampVolume(v);
    SetSoundValue(v);
    Mixer().SetTypeVolume(AudioType::Sound, v);
    Mixer().SetTypeVolume(AudioType::UISound, v);
}

void SoundManager::SetMusicValue(float v) {
    engine::PlayerPrefs::SetFloat(kMusicKey, v);
    engine::PlayerPrefs::Save();
}

void SoundManager::SetSoundValue(float v) {
    engine::PlayerPrefs::SetFloat(kSoundKey, v);
    engine::PlayerPrefs::Save();
}

float SoundManager::GetMusicValue() const {
    return engine::PlayerPrefs::GetFloat(kMusicKey, kDefaultVolume);
}

float SoundManager::GetSoundValue() const {
    return engine::PlayerPrefs::GetFloat(kSoundKey, kDefaultVolume);
}

void SoundManager::SetSoundPitch(float p) {
    Mixer().SetPitch(p);
}

} // namespace kx
