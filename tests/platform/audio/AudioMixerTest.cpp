/*
 * Checks the mixer by the samples it produces. Most tests start sources and pull interleaved
 * stereo frames straight from the mixer, so the number of frames requested is the only passage of
 * time; the cross-fade test instead ticks the engine on a manual clock and reads back what reached
 * a WAV file. Clips are synthetic, so that a single output sample reveals a gain or a position.
 * The mixer is one shared instance, reset around each test and between the cases of a table.
 */
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioComponents.h"
#include "platform/audio/AudioDriver.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>

namespace kx::audio {
namespace {

namespace fs = std::filesystem;

// Stereo at a steady level: whatever the playback position, an output sample divided by the level
// is the gain applied. `frames` counts left/right pairs, so the clip holds twice as many samples.
AudioDataPtr Constant(float left, float right, size_t frames, int rate = kSampleRate) {
    auto d = std::make_shared<AudioData>();
    d->rate = rate;
    d->channels = 2;
    for (size_t i = 0; i < frames; ++i) {
        d->samples.push_back(left);
        d->samples.push_back(right);
    }
    return d;
}

// A mono sine of whole periods, so the clip itself loops without a jump.
AudioDataPtr Sine(size_t frames, size_t period, int rate) {
    auto d = std::make_shared<AudioData>();
    d->rate = rate;
    d->channels = 1;
    for (size_t i = 0; i < frames; ++i)
        d->samples.push_back(static_cast<float>(std::sin(2 * std::numbers::pi * double(i) / double(period))));
    return d;
}

// Pulls the next `frames` stereo frames and thereby moves the playing sources on; frame i is at
// out[2 * i] (left) and out[2 * i + 1] (right).
std::vector<float> Render(size_t frames) {
    std::vector<float> out(2 * frames);
    AudioMixer::Instance().Render(out.data(), frames);
    return out;
}

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class AudioMixerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        clock = std::make_shared<engine::ManualClock>();
        engine::Engine::Instance().SetClock(clock);
        AudioMixer::Instance().Reset();
        // The process id keeps test processes running at the same time out of each other's files.
        dir = fs::temp_directory_path() / ("kx-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        AudioMixer::Instance().Reset();
        engine::Engine::Reset();
        fs::remove_all(dir);
    }
    // Frames of `seconds` each on the manual clock.
    void Run(int frames, double seconds) {
        for (int i = 0; i < frames; ++i) {
            clock->Advance(seconds);
            engine::Engine::Instance().Tick();
        }
    }

    AudioMixer& mixer = AudioMixer::Instance();
    std::shared_ptr<engine::ManualClock> clock;
    fs::path dir;
    engine::LogCapture log;
};

// Music A (left channel only) fades out over 2 s while B (right only) fades in over 2 s, driven
// by the engine clock into a WAV file that is read back.
TEST_F(AudioMixerTest, CrossFadeOnTheEngineClockIsLinearFromStartThroughMiddleToEnd) {
    std::string error;
    auto sink = WavFileSink::Open((dir / "out.wav").string(), kSampleRate, kChannels, error);
    ASSERT_TRUE(sink) << error;
    mixer.SetSink(std::move(sink));
    Run(1, 0.0); // the driver starts the clock
    // Both clips last 10 s, far beyond the 3 s rendered, so A can only disappear because its fade
    // ended. With one source per channel, the mixed file still shows each gain separately.
    const SourceId a = mixer.Play(AudioType::Music, Constant(1, 0, 10 * kSampleRate), {});
    PlayOptions fadeIn;
    fadeIn.fadeIn = 2;
    mixer.Stop(a, 2);
    mixer.Play(AudioType::Music, Constant(0, 1, 10 * kSampleRate), fadeIn);
    Run(24, 0.125); // 3 s
    EXPECT_FALSE(mixer.Find(a)) << "a faded-out source ends with its fade";
    EXPECT_EQ(mixer.PlayingMusic().size(), 1u);
    // Takes the sink away from the mixer before the file is read back.
    mixer.SetSink(nullptr);

    auto wav = DecodeAudio(ReadBytes(dir / "out.wav"), error);
    ASSERT_TRUE(wav) << error;
    EXPECT_EQ(wav->rate, kSampleRate);
    ASSERT_EQ(wav->frames(), size_t(3 * kSampleRate)) << "whole blocks for 3 s of engine time";
    auto at = [&](size_t frame) { return std::pair(wav->samples[2 * frame], wav->samples[2 * frame + 1]); };
    // After half a second a quarter of the 2 s fade is done, so A is at 1 - 0.25 = 0.75 and B at
    // 0.25. The last frame of the fade is only 1 / (2 * kSampleRate) short of its end value, well
    // within the tolerance. The final point shows that the levels hold afterwards.
    struct Point {
        size_t frame;
        float a, b;
    } points[] = {{0, 1.0f, 0.0f},
                  {kSampleRate / 2, 0.75f, 0.25f},
                  {kSampleRate, 0.5f, 0.5f},
                  {2 * kSampleRate - 1, 0.0f, 1.0f},
                  {2 * kSampleRate + 100, 0.0f, 1.0f}};
    for (const Point& p : points) {
        EXPECT_NEAR(at(p.frame).first, p.a, 1e-3) << "A at frame " << p.frame;
        EXPECT_NEAR(at(p.frame).second, p.b, 1e-3) << "B at frame " << p.frame;
    }
}

// The expected level is the plain product, as in 0.5 * 0.4 * 0.5 = 0.1 for the UISound row; a zero
// in either the type or the global factor silences the source.
TEST_F(AudioMixerTest, SourceTypeAndGlobalVolumesMultiply) {
    struct Case {
        AudioType type;
        float source, typeVolume, global, expected;
    } cases[] = {
        {AudioType::Music, 1, 0.5f, 1, 0.5f},
        {AudioType::Sound, 1, 0.5f, 0.5f, 0.25f},
        {AudioType::UISound, 0.5f, 0.4f, 0.5f, 0.1f},
        {AudioType::Sound, 1, 1, 0, 0},
        {AudioType::Music, 0.8f, 0, 1, 0},
    };
    for (const Case& c : cases) {
        mixer.Reset();
        mixer.SetTypeVolume(c.type, c.typeVolume);
        mixer.SetGlobalVolume(c.global);
        // Another type's volume does not touch this source.
        mixer.SetTypeVolume(c.type == AudioType::Sound ? AudioType::Music : AudioType::Sound, 0.1f);
        PlayOptions o;
        o.volume = c.source;
        mixer.Play(c.type, Constant(1, -1, 1000), o);
        // The clip is +1 on the left and -1 on the right, so the two checks also catch swapped or
        // merged channels.
        auto out = Render(500);
        EXPECT_NEAR(out[2 * 100], c.expected, 1e-6);
        EXPECT_NEAR(out[2 * 100 + 1], -c.expected, 1e-6);
    }
}

TEST_F(AudioMixerTest, PauseHoldsThePositionAndResumeGoesOnFromIt) {
    // A ramp tells where in the clip the output is.
    auto ramp = std::make_shared<AudioData>();
    ramp->rate = kSampleRate;
    ramp->channels = 1;
    for (int i = 0; i < kSampleRate; ++i)
        ramp->samples.push_back(float(i) / kSampleRate);
    // Sample i of the ramp is i / kSampleRate, and the clip lasts one second. At matching rates
    // one output frame uses one clip frame, so 12000 frames bring the position to 0.25.
    const SourceId id = mixer.Play(AudioType::Sound, ramp, {});
    Render(12000);
    mixer.PauseAll(AudioType::Sound);
    const double held = mixer.Find(id)->position;
    EXPECT_DOUBLE_EQ(held, 0.25);
    // Had the position run on during these 24000 frames, it would stand at 0.75 instead of 0.25.
    auto silent = Render(24000);
    EXPECT_TRUE(std::all_of(silent.begin(), silent.end(), [](float v) { return v == 0; }));
    EXPECT_DOUBLE_EQ(mixer.Find(id)->position, held);
    mixer.PauseAll(AudioType::Music); // another type: no effect on the paused sound
    mixer.ResumeAll();
    auto after = Render(10);
    EXPECT_NEAR(after[0], 0.25f, 1e-6) << "goes on from where it stopped";
}

TEST_F(AudioMixerTest, LoopingClipWrapsWithoutAJumpLargerThanTheClipsOwn) {
    struct Case {
        const char* name;
        int rate;
        float pitch;
    } cases[] = {{"at the output rate", kSampleRate, 1},
                 {"resampled from 44.1 kHz", 44100, 1},
                 {"pitched", kSampleRate, 1.37f}};
    for (const Case& c : cases) {
        mixer.Reset();
        auto clip = Sine(1000, 250, c.rate);
        // The largest step between neighbouring clip samples; the modulo includes the step from
        // the last sample back to the first, which is the one a loop plays.
        float own = 0;
        for (size_t i = 0; i < clip->samples.size(); ++i)
            own = std::max(own, std::abs(clip->samples[(i + 1) % clip->samples.size()] - clip->samples[i]));
        PlayOptions o;
        o.loop = true;
        o.pitch = c.pitch;
        mixer.Play(AudioType::Sound, clip, o);
        auto out = Render(5000); // several wraps
        float jump = 0;
        for (size_t i = 2; i < out.size(); i += 2)
            jump = std::max(jump, std::abs(out[i] - out[i - 2]));
        // At pitch 1.37 each output frame moves 1.37 clip samples, so the allowed step grows by
        // that factor. The 44.1 kHz clip moves less than one sample per output frame and needs no
        // extra room. A click at the wrap would exceed the bound.
        EXPECT_LE(jump, own * c.pitch + 1e-5f) << c.name;
        EXPECT_EQ(mixer.sourceCount(), 1u) << c.name << ": a looping source keeps playing";
    }
}

// The pitch can be set for the whole mixer or for one source, and both must shorten the clip
// alike: one second of audio sounds for half of the rendered second.
TEST_F(AudioMixerTest, PitchTwoPlaysAClipInHalfItsLength) {
    for (bool packagePitch : {false, true}) {
        mixer.Reset();
        PlayOptions o;
        if (packagePitch)
            mixer.SetPitch(2);
        else
            o.pitch = 2;
        const SourceId id = mixer.Play(AudioType::Sound, Constant(0.5f, 0.5f, kSampleRate), o);
        auto out = Render(kSampleRate);
        // The clip is never zero, so counting non-zero left samples measures exactly how long it
        // sounded.
        size_t sounding = 0;
        for (size_t i = 0; i < out.size(); i += 2)
            sounding += out[i] != 0;
        EXPECT_EQ(sounding, size_t(kSampleRate / 2)) << (packagePitch ? "package pitch" : "source pitch");
        EXPECT_FALSE(mixer.Find(id)) << "the source ended with its clip";
    }
}

// Needs the sox program on the path, since the sound files are generated during the test. The
// expected frame counts are 0.2 s times the rate: 9600 at 48000 and 8820 at 44100.
TEST_F(AudioMixerTest, DecodesWavAndOggMadeBySoxAndRefusesWhatIsNotSound) {
    struct Case {
        const char* file;
        const char* sox;
        int rate, channels;
        size_t frames;
    } cases[] = {{"a.wav", "-r 48000 -c 1", 48000, 1, 9600}, {"b.ogg", "-r 44100 -c 2", 44100, 2, 8820}};
    for (const Case& c : cases) {
        const std::string command = "sox -n " + std::string(c.sox) + " '" + (dir / c.file).string() +
                                    "' synth 0.2 sine 440 2>/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        std::string error;
        auto data = DecodeAudio(ReadBytes(dir / c.file), error);
        ASSERT_TRUE(data) << c.file << ": " << error;
        EXPECT_EQ(data->rate, c.rate);
        EXPECT_EQ(data->channels, c.channels);
        EXPECT_EQ(data->frames(), c.frames) << c.file;
    }
    // The RIFF text contains zero bytes, so its length of 12 is given explicitly; otherwise the
    // string would end at the first of them. It is a header with no chunks after it.
    for (std::string bad :
         {std::string("not a sound"), std::string("RIFF\x04\0\0\0WAVE", 12), std::string()}) {
        std::string error;
        EXPECT_FALSE(DecodeAudio(bad, error));
        EXPECT_FALSE(error.empty());
    }
    // Id 0 stands for no source, and none is added.
    EXPECT_EQ(mixer.Play(AudioType::Sound, nullptr, {}), 0) << "nothing to play";
    EXPECT_EQ(mixer.sourceCount(), 0u);
}

// The gain is 1 up to distance 1, then 1 / distance, and 0 at the maximum distance. With the
// listener at z = -10, an emitter at 0 is 10 units away (0.1) and one at -12 is 2 units away
// (0.5).
TEST_F(AudioMixerTest, PlacedSourcesFollowTheRolloffFromTheListenerAndEndWithTheirObject) {
    EXPECT_FLOAT_EQ(Rolloff::Gain(0), 1);
    EXPECT_FLOAT_EQ(Rolloff::Gain(1), 1);
    EXPECT_FLOAT_EQ(Rolloff::Gain(4), 0.25f);
    EXPECT_FLOAT_EQ(Rolloff::Gain(Rolloff::kMaxDistance), 0);

    RegisterAudioComponents();
    engine::GameObject* camera = engine::GameObject::Create("Eyes");
    camera->AddComponent<AudioListener>();
    camera->transform().SetPosition({0, 0, -10});
    engine::GameObject* emitter = engine::GameObject::Create("Emitter");
    emitter->transform().SetPosition({0, 0, 0});
    PlayOptions o;
    o.loop = true;
    o.at = emitter;
    const SourceId id = mixer.Play(AudioType::Sound, Constant(1, 1, 1000), o);
    EXPECT_NEAR(Render(10)[0], 0.1f, 1e-6) << "10 units away";
    emitter->transform().SetPosition({0, 0, -12});
    // Reads a sample more than a block after the move, by which point the new gain must have taken
    // full effect.
    EXPECT_NEAR(Render(kBlockFrames + 10)[2 * (kBlockFrames + 5)], 0.5f, 1e-6) << "moved to 2 units";
    // The source loops and would never end by itself; the next render must notice that its object
    // is gone and drop it.
    engine::DestroyImmediate(emitter);
    Render(10);
    EXPECT_FALSE(mixer.Find(id));
}

// Nothing is rendered here, so the short clips cannot run out, and sources disappear only through
// the stop call.
TEST_F(AudioMixerTest, MusicListKeepsIdsInStartOrderAndSceneLoadsKeepOnlyPersistentSources) {
    PlayOptions keep;
    keep.persist = true;
    const SourceId first = mixer.Play(AudioType::Music, Constant(0.1f, 0.1f, 100), keep, "first");
    const SourceId second = mixer.Play(AudioType::Music, Constant(0.1f, 0.1f, 100), {}, "second");
    mixer.Play(AudioType::Sound, Constant(0.1f, 0.1f, 100), {}, "sound");
    auto music = mixer.PlayingMusic();
    ASSERT_EQ(music.size(), 2u);
    EXPECT_EQ(music[0].id, first);
    EXPECT_EQ(music[1].id, second);
    EXPECT_EQ(music[1].name, "second");
    // Removes the second music and the sound at once, without waiting for a render.
    mixer.StopNonPersistent();
    ASSERT_EQ(mixer.sourceCount(), 1u);
    EXPECT_EQ(mixer.Sources()[0].id, first);
}

} // namespace
} // namespace kx::audio
