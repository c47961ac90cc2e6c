/*
 * Runs ServicesRunner over a live Lua host and checks that scripts come from the development
 * directory, reload after a change and restart on SIGHUP, and that the sound file is created.
 * SetUp writes two scripts, starts the runner and then the host; each Step runs a host frame
 * followed by a runner frame, and the test then looks at the Lua state and the log. Settings,
 * device overrides, the Lua path and the mixer outlive a test, so TearDown resets them.
 */
#include "tools/kxshell/ServicesRunner.h"

#include "platform/audio/AudioMixer.h"
#include "platform/framework/LuaScriptLoader.h"
#include "src/boot/AppSettings.h"
#include "src/services/DeviceUtil.h"
#include "src/services/LuaReloadHelper.h"
#include "tests/platform/framework/LuaHostTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sstream>

namespace kx::kxshell {
namespace {

namespace fs = std::filesystem;

// The runner's services over a running Lua host: the development directory, live reload by a
// scan each second, SIGHUP, the device settings and the sound file.
class ServicesRunnerTest : public framework::test::LuaHostTest {
protected:
    void SetUp() override {
        LuaHostTest::SetUp();
        dev = root / "dev";
        fs::create_directories(dev);
        // Main.lua counts its runs in a global: running it again in the same state would give 2,
        // while a new state starts over at 1.
        std::ofstream(dev / "Main.lua") << "mains = (mains or 0) + 1\nrequire \"Hero\"\nfunction Main() "
                                           "end\nfunction restart() restarted = true end";
        std::ofstream(dev / "Hero.lua") << "hero = 1";
        options.luaDir = dev.string();
        options.liveReload = true;
        options.audioOut = (root / "out.wav").string();
        AppSettings::Clear();
        AppSettings::Set("device.model", "Emulated Phone");
        std::ostringstream err;
        // The runner starts before the host does, so the script directory is already set when
        // Main.lua is loaded.
        ASSERT_TRUE(runner.Start(options, err)) << err.str();
        host->InitStart(false, {"Main.lua.txt", "Main", "", {}});
    }
    void TearDown() override {
        AppSettings::Clear();
        DeviceUtil::ClearOverrides();
        LuaReloadHelper::SetLuaPath({});
        audio::AudioMixer::Instance().Reset();
        LuaHostTest::TearDown();
    }
    void Step(double seconds) {
        Frame(seconds);
        runner.Frame();
    }

    fs::path dev;
    Options options;
    ServicesRunner runner;
};

TEST_F(ServicesRunnerTest, ScriptsRunFromTheDirectoryAndReloadWhenTheyChange) {
    EXPECT_EQ(framework::LuaScriptLoader::ScriptDirectory(), dev.string());
    EXPECT_EQ(EvalAs<double>("mains"), 1) << "Main ran from the development directory";
    EXPECT_EQ(DeviceUtil::DeviceModel(), "Emulated Phone");
    ASSERT_NE(audio::AudioMixer::Instance().sink(), nullptr);
    EXPECT_TRUE(fs::exists(root / "out.wav"));

    Step(0.1); // the baseline
    std::ofstream(dev / "Hero.lua") << "hero = 2";
    // The file time is pushed ahead, because the rewrite may fall in the same clock tick as the
    // first write and then look unchanged.
    fs::last_write_time(dev / "Hero.lua", fs::last_write_time(dev / "Hero.lua") + std::chrono::seconds(5));
    // This step ends 0.5 seconds after the baseline scan and the next one 1.1 seconds after it, so
    // only the second reaches the one-second interval.
    Step(0.5);
    EXPECT_EQ(EvalAs<double>("hero"), 1) << "the next scan is a second after the last";
    Step(0.6);
    EXPECT_EQ(EvalAs<double>("hero"), 2);
    EXPECT_TRUE(log.Contains("更新文件：Hero.lua"));

    // Without this check an earlier exception in the log could satisfy the one expected below.
    EXPECT_FALSE(log.Contains("LuaException: "));
    std::ofstream(dev / "Hero.lua") << "error('typo')";
    // Writing the file set its time back to the present, so 10 seconds are added to get clearly
    // past the 5 of the previous change.
    fs::last_write_time(dev / "Hero.lua", fs::last_write_time(dev / "Hero.lua") + std::chrono::seconds(10));
    Step(1.1);
    EXPECT_TRUE(log.Contains("LuaException: ", engine::LogType::Exception)) << "logged, the run goes on";
    EXPECT_TRUE(log.Contains("typo", engine::LogType::Exception));

    std::ofstream(dev / "Hero.lua") << "hero = 3"; // fixed, then the whole state restarted
    // The handler has run by the time raise returns. The following step is too short for a scan to
    // be due, so the new value of hero comes from the restart.
    std::raise(SIGHUP);
    Step(0.1);
    EXPECT_EQ(EvalAs<double>("hero"), 3);
    EXPECT_TRUE(EvalAs<bool>("restarted"));
    EXPECT_EQ(EvalAs<double>("mains"), 1) << "a new state ran Main once";
}

TEST_F(ServicesRunnerTest, ASoundFileThatCannotBeCreatedStopsTheStart) {
    Options bad;
    bad.audioOut = (root / "missing-dir" / "out.wav").string();
    std::ostringstream err;
    ServicesRunner other;
    EXPECT_FALSE(other.Start(bad, err));
    EXPECT_NE(err.str().find("cannot write the sound to"), std::string::npos);
}

} // namespace
} // namespace kx::kxshell
