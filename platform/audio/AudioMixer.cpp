/*
 * Turns playing sources into stereo output. Play appends a Source, Pump works out from the engine
 * clock how many whole blocks are due, Render sums the sources into each block through MixSource,
 * and the sink, if there is one, receives it. Stops and clip ends only set a source's finished
 * flag; an erase_if pass after the loop then removes it, so m_sources is not changed while it is
 * being walked. m_rendered and m_clockBase together tie output frames to clock time.
 */
#include "platform/audio/AudioMixer.h"

#include "platform/audio/AudioDriver.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

#include <algorithm>
#include <cmath>

namespace kx::audio {

namespace {

constexpr uint64_t kMaxCatchUpFrames = kSampleRate; // one second

// NaN is tested first because std::clamp would return it unchanged, and a single NaN gain would
// spoil the whole summed output.
float Clamp01(float v) {
    return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
}

// Where placed sources are heard from, or nothing.
std::optional<engine::Vector3> ListenerPosition() {
    if (auto* listener = engine::FindObjectOfType<AudioListener>())
        if (listener->isActiveAndEnabled()) return listener->transform().position();
    if (engine::GameObject* camera = engine::GameObject::Find("Main Camera"))
        return camera->transform().position();
    return std::nullopt;
}

} // namespace

float Rolloff::Gain(float distance) {
    // The negated comparison also sends a NaN distance here instead of into the division. A
    // distance of 4 gives 1 / 4 = 0.25, while 500 gives 0 rather than the 0.002 of the plain
    // curve.
    if (!(distance > kMinDistance)) return 1.0f;
    if (distance >= kMaxDistance) return 0.0f;
    return kMinDistance / distance;
}

AudioMixer& AudioMixer::Instance() {
    static AudioMixer mixer;
    return mixer;
}

// Creates a driver only when the stored reference no longer yields one. The new clock base lies
// m_rendered / 48000 seconds before now: with 96000 frames rendered and a clock at 10 s, it is 8
// s.
void AudioMixer::EnsureDriver() {
    if (m_driver.Get()) return;
    engine::GameObject* go = engine::GameObject::Create("AudioMixer");
    engine::DontDestroyOnLoad(go);
    m_driver = go->AddComponent<AudioDriver>();
    // The clock starts with the driver: time that passed without one is not rendered.
    m_clockBase = engine::Engine::Instance().clock().Now() - static_cast<double>(m_rendered) / kSampleRate;
    m_clockStarted = true;
}

SourceId AudioMixer::Play(AudioType type, AudioDataPtr data, const PlayOptions& options, std::string name) {
    // A rate of zero or less is refused as well, because InfoOf divides by it and MixSource
    // derives its step from it.
    if (!data || data->frames() == 0 || data->rate <= 0) return 0;
    EnsureDriver();
    Source s;
    // Ids count up and are not reused until Reset, so the id of an ended source does not match a
    // later one.
    s.id = m_nextId++;
    s.type = type;
    s.data = std::move(data);
    s.name = std::move(name);
    s.volume = Clamp01(options.volume);
    s.loop = options.loop;
    s.persist = options.persist;
    // std::max returns its first argument unless that is the smaller one, so NaN becomes 0 here
    // too.
    s.fadeOut = std::max(0.0f, options.fadeOut);
    // The floor keeps the step through the clip above zero, so a source moves forward; infinity
    // and NaN fall back to normal speed.
    s.pitch = std::isfinite(options.pitch) ? std::max(0.01f, options.pitch) : 1.0f;
    // Kept apart from the reference so that Render can tell a source that was never placed from
    // one whose object is gone.
    s.placed = options.at != nullptr;
    s.at = options.at;
    if (options.fadeIn > 0) {
        s.fade = 0;
        StartFade(s, 1, options.fadeIn, false);
    }
    m_sources.push_back(std::move(s));
    return m_sources.back().id;
}

// Ramps from the current gain, so stopping a source halfway through its fade-in descends from
// there without a jump. From 0.5 to 0 over one second, fadeLeft is 48000 and fadeStep is -0.5 /
// 48000 per output frame.
void AudioMixer::StartFade(Source& s, double target, float seconds, bool stopAtEnd) {
    const int64_t frames = std::llround(static_cast<double>(seconds) * kSampleRate);
    // Durations under half an output frame round to zero; the gain then jumps to the target, which
    // also avoids dividing by zero below.
    if (frames <= 0) {
        s.fade = target;
        s.fadeLeft = 0;
        if (stopAtEnd) s.finished = true;
        return;
    }
    s.fadeTarget = target;
    s.fadeLeft = frames;
    s.fadeStep = (target - s.fade) / static_cast<double>(frames);
    s.stopAtFadeEnd = stopAtEnd;
}

// The pointer refers into m_sources, so it is valid only until the next insertion or erase.
AudioMixer::Source* AudioMixer::FindSource(SourceId id) {
    for (Source& s : m_sources)
        if (s.id == id && !s.finished) return &s;
    return nullptr;
}

// Only marks or fades the source and leaves erasing to the callers, since StopAll is iterating
// over the vector at this point. If the source's own fade-out is 0, a fade of -1 also ends it at
// once.
void AudioMixer::StopSource(Source& s, float fade) {
    if (fade == -1.0f) fade = s.fadeOut;
    if (!(fade > 0)) {
        s.finished = true;
        return;
    }
    StartFade(s, 0, fade, true);
}

void AudioMixer::Stop(SourceId id, float fade) {
    if (Source* s = FindSource(id)) StopSource(*s, fade);
    std::erase_if(m_sources, [](const Source& s) { return s.finished; });
}

void AudioMixer::Remove(SourceId id) {
    std::erase_if(m_sources, [id](const Source& s) { return s.id == id; });
}

void AudioMixer::StopAll(float fade) {
    for (Source& s : m_sources)
        StopSource(s, fade);
    std::erase_if(m_sources, [](const Source& s) { return s.finished; });
}

void AudioMixer::StopAll(AudioType type, float fade) {
    for (Source& s : m_sources)
        if (s.type == type) StopSource(s, fade);
    std::erase_if(m_sources, [](const Source& s) { return s.finished; });
}

// Flags the sources present now; one started later plays normally.
void AudioMixer::PauseAll() {
    for (Source& s : m_sources)
        s.paused = true;
}

void AudioMixer::PauseAll(AudioType type) {
    for (Source& s : m_sources)
        if (s.type == type) s.paused = true;
}

void AudioMixer::ResumeAll() {
    for (Source& s : m_sources)
        s.paused = false;
}

void AudioMixer::ResumeAll(AudioType type) {
    for (Source& s : m_sources)
        if (s.type == type) s.paused = false;
}

void AudioMixer::SetGlobalVolume(float volume) {
    m_globalVolume = Clamp01(volume);
}

void AudioMixer::SetTypeVolume(AudioType type, float volume) {
    m_typeVolume[Index(type)] = Clamp01(volume);
}

void AudioMixer::SetSourceVolume(SourceId id, float volume) {
    if (Source* s = FindSource(id)) s->volume = Clamp01(volume);
}

// MixSource reads this value for each block, so a change also reaches sources that are already
// playing.
void AudioMixer::SetPitch(float pitch) {
    m_pitch = std::isfinite(pitch) ? std::max(0.01f, pitch) : 1.0f;
}

// The initialisers follow the field order of SourceInfo, so both must change together. Position
// goes from clip frames to seconds: frame 22050 of a 44100 Hz clip is 0.5.
AudioMixer::SourceInfo AudioMixer::InfoOf(const Source& s) {
    return {s.id,
            s.type,
            s.name,
            s.volume,
            s.loop,
            s.persist,
            s.paused,
            s.stopAtFadeEnd,
            s.position / s.data->rate,
            static_cast<float>(s.fade)};
}

std::optional<AudioMixer::SourceInfo> AudioMixer::Find(SourceId id) const {
    for (const Source& s : m_sources)
        if (s.id == id && !s.finished) return InfoOf(s);
    return std::nullopt;
}

std::vector<AudioMixer::SourceInfo> AudioMixer::PlayingMusic() const {
    std::vector<SourceInfo> music;
    for (const Source& s : m_sources)
        if (s.type == AudioType::Music && !s.finished) music.push_back(InfoOf(s));
    return music;
}

std::vector<AudioMixer::SourceInfo> AudioMixer::Sources() const {
    std::vector<SourceInfo> all;
    for (const Source& s : m_sources)
        if (!s.finished) all.push_back(InfoOf(s));
    return all;
}

void AudioMixer::StopNonPersistent() {
    std::erase_if(m_sources, [](const Source& s) { return !s.persist; });
}

void AudioMixer::SetSink(std::unique_ptr<AudioSink> sink) {
    if (m_sink) m_sink->Close();
    m_sink = std::move(sink);
    // The driver is needed even before a source plays, so that silent blocks reach the sink too.
    if (m_sink) EnsureDriver();
}

// Adds to out instead of overwriting it, which is how sources are summed. The step is in clip
// frames per output frame: a 44100 Hz clip at pitch 1 advances by 0.91875.
bool AudioMixer::MixSource(Source& s, float* out, size_t frames, float gain) {
    const AudioData& d = *s.data;
    const float* smp = d.samples.data();
    const size_t length = d.frames();
    const size_t ch = static_cast<size_t>(d.channels);
    // A mono clip has its one channel read for both sides; channels past the second are ignored.
    const size_t right = ch > 1 ? 1 : 0;
    const double step = static_cast<double>(d.rate) / kSampleRate * s.pitch * m_pitch;
    size_t i = 0;
    while (i < frames) {
        // Tested before a frame is read, so a clip that ends exactly at a block's end is reported
        // as ended by the next call, which adds nothing.
        if (s.position >= static_cast<double>(length)) {
            if (!s.loop) return false;
            // Keeps the overshoot so that loops hold their timing: position 100.5 in a clip of 100
            // frames becomes 0.5. It also copes with a step longer than the clip.
            s.position = std::fmod(s.position, static_cast<double>(length));
        }
        const size_t at = static_cast<size_t>(s.position);
        // With no fade running, a step of exactly 1 and a whole position, interpolation would
        // yield the samples themselves, so they can be added directly.
        if (s.fadeLeft == 0 && step == 1.0 && s.position == static_cast<double>(at)) {
            // Straight copy at the output rate: a run up to the clip's end or the block's.
            const size_t run = std::min(frames - i, length - at);
            const float g = gain * static_cast<float>(s.fade);
            float* o = out + 2 * i;
            const float* in = smp + at * ch;
            if (ch == 2) {
                for (size_t k = 0; k < 2 * run; ++k)
                    o[k] += in[k] * g;
            } else {
                for (size_t k = 0; k < run; ++k) {
                    o[2 * k] += in[k * ch] * g;
                    o[2 * k + 1] += in[k * ch + right] * g;
                }
            }
            i += run;
            s.position += static_cast<double>(run);
            // The top of the loop now wraps or ends the clip. With 50 frames left of a looping
            // 1000-frame clip and a block of 240, the first run is 50 and the next 190.
            continue;
        }
        // Interpolated: the frame after the last is the first one when looping, else the last.
        const size_t next = at + 1 < length ? at + 1 : (s.loop ? 0 : at);
        // At position 10.25, samples of 0.2 and 0.6 give 0.2 + 0.4 * 0.25 = 0.3.
        const float frac = static_cast<float>(s.position - static_cast<double>(at));
        const float l0 = smp[at * ch], r0 = smp[at * ch + right];
        const float l1 = smp[next * ch], r1 = smp[next * ch + right];
        const float g = gain * static_cast<float>(s.fade);
        out[2 * i] += (l0 + (l1 - l0) * frac) * g;
        out[2 * i + 1] += (r0 + (r1 - r0) * frac) * g;
        ++i;
        s.position += step;
        // The fade moves after the frame is written, so the first frame of a ramp has its starting
        // gain.
        if (s.fadeLeft > 0) {
            s.fade += s.fadeStep;
            if (--s.fadeLeft == 0) {
                // Setting the exact target removes the rounding error of the added steps;
                // otherwise a finished fade-in could stay slightly off 1.
                s.fade = s.fadeTarget;
                if (s.stopAtFadeEnd) return false;
            }
        }
    }
    return true;
}

// Works in pieces of at most kBlockFrames, so volumes and distances are taken afresh for each
// piece even in a long call: 500 frames are mixed as 240, 240 and 20.
void AudioMixer::Render(float* out, size_t frames) {
    std::fill(out, out + 2 * frames, 0.0f);
    for (size_t done = 0; done < frames;) {
        const size_t n = std::min<size_t>(kBlockFrames, frames - done);
        bool anyPlaced = false;
        for (const Source& s : m_sources)
            anyPlaced = anyPlaced || s.placed;
        // The scene lookup is done once per block, and only if some source is placed.
        const std::optional<engine::Vector3> listener = anyPlaced ? ListenerPosition() : std::nullopt;
        for (Source& s : m_sources) {
            // Position and fade advance only in MixSource, so skipping it is what freezes a paused
            // source.
            if (s.finished || s.paused) continue;
            float gain = s.volume * m_typeVolume[Index(s.type)] * m_globalVolume;
            if (s.placed) {
                engine::GameObject* at = s.at.Get();
                if (!at) {
                    s.finished = true;
                    continue;
                }
                if (listener)
                    gain *= Rolloff::Gain(engine::Vector3::Distance(at->transform().position(), *listener));
            }
            if (!MixSource(s, out + 2 * done, n, gain)) s.finished = true;
        }
        std::erase_if(m_sources, [](const Source& s) { return s.finished; });
        done += n;
    }
    m_rendered += frames;
}

// Partial blocks are left for a later call: 0.017 s after the base is 816 frames, which rounds
// down to 3 blocks, or 720 frames.
void AudioMixer::Pump() {
    const double now = engine::Engine::Instance().clock().Now();
    const auto clockFrames = [&] {
        const double frames = std::floor((now - m_clockBase) * kSampleRate / kBlockFrames) * kBlockFrames;
        // A clock behind the base gives a negative count, and converting that to an unsigned type
        // would be undefined.
        return frames < 0 ? uint64_t(0) : static_cast<uint64_t>(frames);
    };
    if (!m_clockStarted || clockFrames() < m_rendered) {
        // First pump, or the clock was replaced: what is rendered so far is "now".
        m_clockBase = now - static_cast<double>(m_rendered) / kSampleRate;
        m_clockStarted = true;
    }
    uint64_t target = clockFrames();
    if (target - m_rendered > kMaxCatchUpFrames) {
        target = m_rendered + kMaxCatchUpFrames;
        // Moves the base forward by the time skipped, or the next call would owe it again. After a
        // stall of 3 s, one second is rendered and two are dropped.
        m_clockBase = now - static_cast<double>(target) / kSampleRate;
    }
    m_block.resize(2 * kBlockFrames);
    // Render raises m_rendered, which ends this loop. It runs without a sink as well, so sources
    // still advance and finish.
    while (m_rendered < target) {
        Render(m_block.data(), kBlockFrames);
        if (m_sink) m_sink->Write(m_block.data(), kBlockFrames);
    }
}

// The driver reference is kept, so a later Play reuses that driver. Clearing m_clockStarted makes
// the next Pump set a new clock base.
void AudioMixer::Reset() {
    m_sources.clear();
    m_nextId = 1;
    m_globalVolume = 1;
    m_typeVolume = {1, 1, 1};
    m_pitch = 1;
    if (m_sink) m_sink->Close();
    m_sink.reset();
    m_rendered = 0;
    m_clockStarted = false;
    m_clockBase = 0;
}

} // namespace kx::audio
