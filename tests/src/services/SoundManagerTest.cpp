/*
 * Checks the sound manager against the real mixer, using short generated clips served from a
 * built-in content bundle. Tests call the manager, advance the engine clock in fixed ticks, and
 * then look up sources in the mixer by the id that the play call returned, where 0 means nothing
 * was played. The mixer is one shared instance, so the fixture resets it before and after each
 * test. Volumes are checked in up to three places: the manager, the stored preferences and the
 * mixer.
 */
#include "src/services/SoundManager.h"

#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSink.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/framework/AppFacade.h"
#include "tests/platform/engine/content/ContentTestSupport.h"
#include "tests/src/resources/support/ResourceTestEnv.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace kx {
namespace {

using audio::AudioMixer;
using audio::AudioType;
using engine::LogType;

// A real WAV file of `seconds` of a constant value, written through the package's own sink.
std::string ConstantWav(const std::filesystem::path& dir, float value, double seconds) {
    // Successive calls overwrite the same file, which works because the bytes are read back before
    // the function returns.
    const auto path = dir / "clip.wav";
    std::string error;
    auto sink = audio::WavFileSink::Open(path.string(), audio::kSampleRate, 2, error);
    // Samples are interleaved stereo, two floats per frame, so a 3 s clip needs 6 * kSampleRate
    // floats. Write takes a count of frames, hence the division by 2 below.
    std::vector<float> frames(2 * static_cast<size_t>(seconds * audio::kSampleRate), value);
    sink->Write(frames.data(), frames.size() / 2);
    // The sink must be closed before the file is read, so that the complete WAV is on disk.
    sink->Close();
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AudioMixer::Instance().Reset();
        const auto dir = env.root();
        // The entries carry the full asset path, while the tests ask for the part after
        // Assets/ResSource/, such as Sound/theme.wav.
        env.AddBuiltinContent({{"sound.bundle",
                                {{"Assets/ResSource/Sound/theme.wav", ConstantWav(dir, 0.5f, 3)},
                                 {"Assets/ResSource/Sound/battle.wav", ConstantWav(dir, 0.25f, 3)},
                                 {"Assets/ResSource/Sound/click.wav", ConstantWav(dir, 1, 0.1)},
                                 // Its header reads as Ogg Vorbis, its audio does not decode.
                                 {"Assets/ResSource/Sound/broken.ogg", engine::test::Ogg(44100, 2, 44100)}},
                                {}}});
        sound = framework::AppFacade::Instance().AddManager<SoundManager>();
        ASSERT_NE(sound, nullptr);
        env.Tick(); // Start
    }
    void TearDown() override { AudioMixer::Instance().Reset(); }
    // Seconds of mixing on the engine clock.
    void Play(double seconds) {
        // One tick is 125 ms, so a second is 8 ticks; adding 0.5 rounds to the nearest tick.
        // Play(0.75) runs 6 ticks and Play(1.5) runs 12.
        for (int i = 0; i < int(seconds * 8 + 0.5); ++i)
            env.Tick(125);
    }

    test::ResourceTestEnv env;
    AudioMixer& mixer = AudioMixer::Instance();
    SoundManager* sound = nullptr;
};

TEST_F(SoundManagerTest, VolumesStartAtHalfAndAreClampedAtTheEnds) {
    EXPECT_FLOAT_EQ(sound->GetMusicValue(), 0.5f);
    EXPECT_FLOAT_EQ(sound->GetSoundValue(), 0.5f);
    for (AudioType t : {AudioType::Music, AudioType::Sound, AudioType::UISound})
        EXPECT_FLOAT_EQ(mixer.typeVolume(t), 0.5f);

    // Values below 0.001 become 0 and values above 0.999 become 1, while the two limits themselves
    // are kept. Out-of-range input such as -2 or 7 ends at the nearer end.
    struct Case {
        float in, stored;
    } cases[] = {{0.0005f, 0}, {0.9995f, 1}, {0.001f, 0.001f}, {0.999f, 0.999f}, {0.3f, 0.3f},
                 {-2, 0},      {7, 1}};
    for (const Case& c : cases) {
        sound->SetMusicVolume(c.in);
        // Reading the preference by its key shows that the volume is stored as well as applied to
        // the mixer.
        EXPECT_FLOAT_EQ(engine::PlayerPrefs::GetFloat(SoundManager::kMusicKey), c.stored) << c.in;
        EXPECT_FLOAT_EQ(mixer.typeVolume(AudioType::Music), c.stored) << c.in;
        sound->SetSoundVolume(c.in);
        EXPECT_FLOAT_EQ(sound->GetSoundValue(), c.stored) << c.in;
        EXPECT_FLOAT_EQ(mixer.typeVolume(AudioType::Sound), c.stored) << c.in;
        EXPECT_FLOAT_EQ(mixer.typeVolume(AudioType::UISound), c.stored)
            << "the sound volume is the UI one too";
        sound->SetGlobalVolume(c.in);
        EXPECT_FLOAT_EQ(mixer.globalVolume(), c.stored) << c.in;
    }
    sound->SetMusicValue(0.2f); // stored, not applied
    EXPECT_FLOAT_EQ(sound->GetMusicValue(), 0.2f);
    // The last case of the loop left the mixer at 1, so finding 1 here shows that SetMusicValue
    // did not touch it.
    EXPECT_FLOAT_EQ(mixer.typeVolume(AudioType::Music), 1);
}

TEST_F(SoundManagerTest, PlayMusicLoopsKeepsAcrossScenesAndCrossFadesOverTwoSeconds) {
    const audio::SourceId theme = sound->PlayMusic("Sound/theme.wav");
    ASSERT_NE(theme, 0);
    auto info = *mixer.Find(theme);
    EXPECT_TRUE(info.loop);
    EXPECT_TRUE(info.persist);
    EXPECT_FLOAT_EQ(info.volume, 0.5f) << "at the music volume";
    Play(1);
    EXPECT_NEAR(mixer.Find(theme)->fade, 0.5f, 1e-3) << "halfway into its 2 s fade-in";
    Play(1);
    EXPECT_NEAR(mixer.Find(theme)->fade, 1.0f, 1e-6);

    // Starting a second piece fades the first out while the new one fades in. After 1 s of the 2 s
    // fade both stand at 0.5.
    const audio::SourceId battle = sound->PlayMusic("Sound/battle.wav");
    EXPECT_TRUE(mixer.Find(theme)->stopping);
    Play(1);
    EXPECT_NEAR(mixer.Find(theme)->fade, 0.5f, 1e-3);
    EXPECT_NEAR(mixer.Find(battle)->fade, 0.5f, 1e-3);
    // This brings the time since the switch to 2.5 s, past the end of the fade. The 3 s clip has
    // not wrapped yet, so its position can be compared with 2.4.
    Play(1.5);
    EXPECT_FALSE(mixer.Find(theme)) << "faded out and gone";
    EXPECT_EQ(mixer.PlayingMusic().size(), 1u);
    EXPECT_GT(mixer.Find(battle)->position, 2.4) << "it plays on and loops (3 s clip)";

    sound->SetMusicVolume(0.4f);
    EXPECT_FLOAT_EQ(mixer.Find(battle)->volume, 0.4f) << "applied to the music playing now";
    // The requested 0.9 is above the music volume of 0.4, so the lower value wins. The third
    // argument turns looping off.
    const audio::SourceId capped = sound->PlayMusic("Sound/theme.wav", 0.9f, false, false);
    EXPECT_FLOAT_EQ(mixer.Find(capped)->volume, 0.4f) << "capped at the music volume";
    EXPECT_FALSE(mixer.Find(capped)->loop);
}

TEST_F(SoundManagerTest, NextMusicSwitchesOneSecondLaterAndOnlyOnceForTheSamePath) {
    sound->PlayMusic("Sound/theme.wav");
    Play(0.5);
    sound->NextMusic("Sound/battle.wav");
    // Repeats the path while the first switch is still waiting; it must not lead to a second
    // source.
    sound->NextMusic("Sound/battle.wav", true);
    EXPECT_TRUE(mixer.PlayingMusic().empty()) << "stopped with a fade of nextTime (0)";
    // 0.75 s is still inside the one-second delay; the 0.5 s that follow bring the total to 1.25
    // s, when the new music must be playing.
    Play(0.75);
    EXPECT_TRUE(mixer.PlayingMusic().empty());
    Play(0.5);
    auto music = mixer.PlayingMusic();
    ASSERT_EQ(music.size(), 1u);
    EXPECT_EQ(music[0].name, "Sound/battle.wav");
    EXPECT_EQ(sound->nextPath, "Sound/battle.wav");
    // Two more seconds would bring out a late second switch.
    Play(2);
    EXPECT_EQ(mixer.PlayingMusic().size(), 1u);
}

TEST_F(SoundManagerTest, PlayUIChecksTheUIVolumeAndOnlyItsShortForm) {
    sound->SetSoundVolume(0);
    // With the volume at 0 this form returns before it loads the clip, which is why the cache
    // stays empty.
    EXPECT_EQ(sound->PlayUI("Sound/click.wav"), 0);
    EXPECT_TRUE(sound->dic.empty()) << "nothing loaded";
    // Passing the second argument, even as false, selects the form without the volume check. The
    // source's own volume is 1 although the volume of its type is 0.
    const audio::SourceId forced = sound->PlayUI("Sound/click.wav", false);
    ASSERT_NE(forced, 0);
    EXPECT_FLOAT_EQ(mixer.Find(forced)->volume, 1);
    EXPECT_EQ(mixer.Find(forced)->type, AudioType::UISound);
    sound->SetSoundVolume(0.5f);
    const audio::SourceId click = sound->PlayUI("Sound/click.wav");
    EXPECT_FALSE(mixer.Find(click)->loop);
    EXPECT_EQ(sound->dic.size(), 1u) << "the clip is cached";
}

TEST_F(SoundManagerTest, AMissingOrUndecodableClipWarnsAndPlaysNothing) {
    struct Case {
        const char* path;
    } cases[] = {{"Sound/none.wav"}, {"Sound/broken"}};
    for (const Case& c : cases) {
        // Without clearing, warnings from the previous case would still be in the log during this
        // one.
        env.log.Clear();
        EXPECT_EQ(sound->LoadAudioClip(c.path), nullptr);
        EXPECT_TRUE(env.log.Contains(std::string("找不到音频文件:") + c.path, LogType::Warning)) << c.path;
        EXPECT_EQ(sound->PlayMusic(c.path), 0);
        EXPECT_EQ(sound->PlaySound(c.path), 0);
        EXPECT_EQ(sound->PlayUI(c.path), 0);
        EXPECT_TRUE(
            env.log.Contains(std::string("-------AudioClip null return ") + c.path, LogType::Warning));
        // A failed load must leave no cache entry and no source behind.
        EXPECT_TRUE(sound->dic.empty());
        EXPECT_EQ(mixer.sourceCount(), 0u);
    }
}

TEST_F(SoundManagerTest, StopsPausesAndResumesActOnOneTypeOrAll) {
    sound->PlayMusic("Sound/theme.wav");
    // The clip lasts only 0.1 s, less than one tick, so it has to loop to be still there for the
    // fade-out below.
    const audio::SourceId effect = sound->PlaySound("Sound/click.wav", true, 0.7f);
    EXPECT_FLOAT_EQ(mixer.Find(effect)->volume, 0.7f);
    sound->PlayUI("Sound/click.wav", true, 0.3f);
    sound->PauseAllSounds();
    EXPECT_TRUE(mixer.Find(effect)->paused);
    sound->ResumeAll();
    EXPECT_FALSE(mixer.Find(effect)->paused);
    // The path is not used to choose sources: the UI type is stopped as a whole, at once with a
    // fade of 0. Of three sources, the music and the effect remain.
    sound->StopUI("ignored", 0);
    EXPECT_EQ(mixer.sourceCount(), 2u);
    sound->StopSound("ignored", 0.5f);
    // 0.75 s outlasts the 0.5 s fade, after which the source is removed.
    Play(0.75);
    EXPECT_FALSE(mixer.Find(effect));
    sound->SetSoundPitch(1.5f);
    EXPECT_FLOAT_EQ(mixer.pitch(), 1.5f);
    sound->StopAll();
    EXPECT_EQ(mixer.sourceCount(), 0u);
}

} // namespace
} // namespace kx
