#include "platform/engine/Component.h"
#include "platform/engine/content/AudioClip.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/lua/ClassBuilder.h"
#include "src/services/Services_lua.h"
#include "src/services/SoundManager.h"

namespace kx {

void BindSoundManager(lua_State* L) {
    using S = SoundManager;
    using engine::GameObject;
    using engine::Ref;
    lua::ClassBuilder<S, engine::Component>(L, "SoundManager")
        .Property("nextPath", &S::nextPath)
        .Property("nextTime", &S::nextTime)
        .Method("LoadAudioClip",
                [](S& s, const std::string& path) { return Ref<engine::AudioClip>(s.LoadAudioClip(path)); })
        .Method("PlayMusic",
                lua::Overloads(
                    [](S& s, const std::string& path) { return s.PlayMusic(path); },
                    [](S& s, const std::string& path, float volume, bool loop, bool persist) {
                        return s.PlayMusic(path, volume, loop, persist);
                    },
                    [](S& s, const std::string& path, float volume, bool loop, bool persist, float fadeIn,
                       float fadeOut) { return s.PlayMusic(path, volume, loop, persist, fadeIn, fadeOut); }))
        .Method("NextMusic",
                lua::Overloads([](S& s, const std::string& path) { s.NextMusic(path); },
                               [](S& s, const std::string& path, bool wait) { s.NextMusic(path, wait); }))
        .Method("PlayNextMusic", &S::PlayNextMusic)
        .Method("StopLastMusic", &S::StopLastMusic)
        .Method("PlaySound",
                lua::Overloads(
                    [](S& s, const std::string& path) { return s.PlaySound(path); },
                    [](S& s, const std::string& path, bool loop) { return s.PlaySound(path, loop); },
                    [](S& s, const std::string& path, bool loop, float volume) {
                        return s.PlaySound(path, loop, volume);
                    },
                    [](S& s, const std::string& path, bool loop, float volume, const Ref<GameObject>& at) {
                        return s.PlaySound(path, loop, volume, at.Get());
                    }))
        .Method("PlayUI",
                lua::Overloads([](S& s, const std::string& path) { return s.PlayUI(path); },
                               [](S& s, const std::string& path, bool loop) { return s.PlayUI(path, loop); },
                               [](S& s, const std::string& path, bool loop, float volume) {
                                   return s.PlayUI(path, loop, volume);
                               }))
        .Method("StopMusic", [](S& s, const std::string& path, float fade) { s.StopMusic(path, fade); })
        .Method("StopSound", [](S& s, const std::string& path, float fade) { s.StopSound(path, fade); })
        .Method("StopUI", [](S& s, const std::string& path, float fade) { s.StopUI(path, fade); })
        .Method("StopAll", &S::StopAll)
        .Method("StopAllMusic", lua::Overloads([](S& s) { s.StopAllMusic(); },
                                               [](S& s, float fade) { s.StopAllMusic(fade); }))
        .Method("StopAllSounds", &S::StopAllSounds)
        .Method("StopAllUI", &S::StopAllUI)
        .Method("PauseAll", &S::PauseAll)
        .Method("PauseAllMusic", &S::PauseAllMusic)
        .Method("PauseAllSounds", &S::PauseAllSounds)
        .Method("PauseAllUI", &S::PauseAllUI)
        .Method("ResumeAll", &S::ResumeAll)
        .Method("ResumeAllMusic", &S::ResumeAllMusic)
        .Method("ResumeAllSounds", &S::ResumeAllSounds)
        .Method("ResumeAllUI", &S::ResumeAllUI)
        .Method("SetGlobalVolume", &S::SetGlobalVolume)
        .Method("SetMusicVolume", &S::SetMusicVolume)
        .Method("SetSoundVolume", &S::SetSoundVolume)
        .Method("SetMusicValue", &S::SetMusicValue)
        .Method("SetSoundValue", &S::SetSoundValue)
        .Method("GetMusicValue", &S::GetMusicValue)
        .Method("GetSoundValue", &S::GetSoundValue)
        .Method("SetSoundPitch", &S::SetSoundPitch);
}

} // namespace kx
