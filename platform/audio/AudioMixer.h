#pragma once
// The sound helper package: a software mixer of audio sources, rendered in fixed blocks of
// 48 kHz stereo float on the engine clock and handed to a sink (none by default, or a WAV file).
//
// A source plays decoded samples (AudioData) as one of three types, music, sound or UI sound.
// What it contributes to the output at a frame is
//     sample(position) * sourceVolume * typeVolume(type) * globalVolume * fade * distanceGain
// where the fade is a linear ramp (a fade of s seconds covers s * 48000 output frames) and the
// distance gain is 1 for sources that are not placed at a scene object (curve: Rolloff below).
// Pitch resamples by linear interpolation: the clip advances rate / 48000 * pitch * package pitch
// clip frames per output frame, so a pitch of 2 plays a clip in half its length, an octave up.
// A looping clip wraps to its first frame, interpolating across the seam; a clip that is not
// looping ends its source after its last frame. A paused source holds its position and fade.
//
// Timing: the driver component renders, once per frame after LateUpdate, as many whole blocks
// as the engine clock has advanced since the mixer started (at most one second of catch-up; a
// longer stall is skipped, not rendered). Stopping with a fade keeps the source until the fade
// ends; stopping without one, or Remove, drops it at once. A scene loaded in single mode stops
// every source that was not started as persistent.
//
// Main thread only.
#include "platform/audio/AudioData.h"
#include "platform/audio/AudioSink.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx::audio {

enum class AudioType { Music = 0, Sound = 1, UISound = 2 };

constexpr int kSampleRate = 48000;
constexpr int kChannels = 2;
constexpr int kBlockFrames = 240; // 5 ms

struct PlayOptions {
    float volume = 1;
    bool loop = false;
    bool persist = false; // kept playing across single-mode scene loads
    float fadeIn = 0;     // seconds from silence to full volume
    float fadeOut = 0;    // seconds, used when the source is stopped with its own fade (Stop(id, -1))
    float pitch = 1;
    // Placed at this scene object: attenuated by its distance from the listener, and ended when
    // the object is destroyed.
    engine::GameObject* at = nullptr;
};

// Distance attenuation of placed sources: inverse distance, clamped. Full volume up to
// kMinDistance from the listener, kMinDistance / d beyond it, silent from kMaxDistance on.
// The listener is the first active AudioListener component, else the scene object named
// "Main Camera"; without either, placed sources are not attenuated.
struct Rolloff {
    static constexpr float kMinDistance = 1.0f;
    static constexpr float kMaxDistance = 500.0f;
    static float Gain(float distance);
};

using SourceId = int;

class AudioMixer {
public:
    static AudioMixer& Instance();

    // Starts a source; 0 (nothing plays) when data is null or empty.
    SourceId Play(AudioType type, AudioDataPtr data, const PlayOptions& options, std::string name = {});
    // Fade in seconds; 0 or less stops at once, except -1, which takes the source's own fade-out.
    void Stop(SourceId id, float fade = 0);
    void Remove(SourceId id);
    void StopAll(float fade = 0);
    void StopAll(AudioType type, float fade = 0);
    void PauseAll();
    void PauseAll(AudioType type);
    void ResumeAll();
    void ResumeAll(AudioType type);

    // Volumes are clamped to [0, 1]; all start at 1.
    void SetGlobalVolume(float volume);
    float globalVolume() const { return m_globalVolume; }
    void SetTypeVolume(AudioType type, float volume);
    float typeVolume(AudioType type) const { return m_typeVolume[Index(type)]; }
    void SetSourceVolume(SourceId id, float volume);
    // The package pitch multiplies every source's own pitch; at least 0.01.
    void SetPitch(float pitch);
    float pitch() const { return m_pitch; }

    struct SourceInfo {
        SourceId id = 0;
        AudioType type = AudioType::Sound;
        std::string name;
        float volume = 1;
        bool loop = false;
        bool persist = false;
        bool paused = false;
        bool stopping = false; // fading out to its end
        double position = 0;   // seconds into the clip
        float fade = 1;        // the fade's gain now
    };
    std::optional<SourceInfo> Find(SourceId id) const;
    // Music sources in the order they started, fading ones included.
    std::vector<SourceInfo> PlayingMusic() const;
    std::vector<SourceInfo> Sources() const;
    size_t sourceCount() const { return m_sources.size(); }

    // Ends every source not started as persistent (a single-mode scene load).
    void StopNonPersistent();

    // Replaces the sink (the old one is closed); null renders to nowhere.
    void SetSink(std::unique_ptr<AudioSink> sink);
    AudioSink* sink() const { return m_sink.get(); }

    // Mixes `frames` stereo frames into out (overwritten) and advances the sources. The driver
    // calls it through Pump; tests call it directly.
    void Render(float* out, size_t frames);
    // Renders and writes to the sink the whole blocks the engine clock has advanced by.
    void Pump();
    uint64_t renderedFrames() const { return m_rendered; }

    // Drops every source and the sink, and puts volumes, pitch and the clock back (tests).
    void Reset();

private:
    struct Source {
        SourceId id = 0;
        AudioType type = AudioType::Sound;
        AudioDataPtr data;
        std::string name;
        float volume = 1;
        bool loop = false;
        bool persist = false;
        float fadeOut = 0;
        float pitch = 1;
        bool placed = false;
        engine::Ref<engine::GameObject> at;
        double position = 0; // clip frames
        bool paused = false;
        double fade = 1, fadeStep = 0, fadeTarget = 1; // double: no drift over long fades
        int64_t fadeLeft = 0;
        bool stopAtFadeEnd = false;
        bool finished = false;
    };

    static size_t Index(AudioType type) { return static_cast<size_t>(type); }
    Source* FindSource(SourceId id);
    static SourceInfo InfoOf(const Source& s);
    static void StartFade(Source& s, double target, float seconds, bool stopAtEnd);
    void StopSource(Source& s, float fade);
    void EnsureDriver();
    // Mixes one block (at most kBlockFrames) of s; returns false once the source has ended.
    bool MixSource(Source& s, float* out, size_t frames, float gain);

    std::vector<Source> m_sources;
    SourceId m_nextId = 1;
    float m_globalVolume = 1;
    std::array<float, 3> m_typeVolume{1, 1, 1};
    float m_pitch = 1;
    std::unique_ptr<AudioSink> m_sink;
    uint64_t m_rendered = 0;
    bool m_clockStarted = false;
    double m_clockBase = 0;
    std::vector<float> m_block;
    engine::Ref<engine::Component> m_driver;

    friend class AudioDriver;
};

} // namespace kx::audio
