// The kxshell executable, run as a separate process.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Outcome {
    int status;
    std::string output;
};

Outcome RunShell(const std::string& args) {
    std::string command = std::string(KXSHELL_BINARY) + " " + args + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return {-1, "popen failed"};
    Outcome out{-1, {}};
    std::array<char, 4096> buffer;
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe))
        out.output.append(buffer.data(), n);
    int raw = pclose(pipe);
    out.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    return out;
}

class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("kx_shell_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string demoApp() const { return KX_SOURCE_DIR "/demo/app"; }

    fs::path dir;
};

TEST_F(Shell, BadArgumentsExitWithTwoAndAHint) {
    Outcome o = RunShell("--app " + demoApp() + " --frames many");
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.output.find("kxshell: --frames needs a whole number > 0, not 'many'"), std::string::npos)
        << o.output;
    EXPECT_NE(o.output.find("Try 'kxshell --help'."), std::string::npos);
    EXPECT_EQ(RunShell("--help").status, 0);
}

TEST_F(Shell, AMissingOrBrokenApplicationExitsWithThree) {
    Outcome missing = RunShell("--app " + (dir / "nothing").string() + " --data " + (dir / "data").string());
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.output.find("kxshell: no application at"), std::string::npos) << missing.output;

    fs::create_directories(dir / "app" / "scenes");
    std::ofstream(dir / "app" / "app.json")
        << R"({"format": "kx.app/1", "scenes": [{"path": "Assets/Scenes/Boot.scene", "file": "scenes/Boot.scene"}]})";
    std::ofstream(dir / "app" / "scenes" / "Boot.scene") << R"({"format": "unity/2019"})";
    Outcome foreign =
        RunShell("--app " + (dir / "app").string() + " --data " + (dir / "data").string() + " --fps 0");
    EXPECT_EQ(foreign.status, 3);
    EXPECT_NE(foreign.output.find("is not a scene file"), std::string::npos) << foreign.output;
    EXPECT_NE(foreign.output.find("kxshell: cannot load the first scene Assets/Scenes/Boot.scene"),
              std::string::npos);
}

TEST_F(Shell, AFrameLimitStopsTheRunNormally) {
    Outcome o = RunShell("--app " + demoApp() + " --data " + (dir / "data").string() + " --frames 5 --fps 0");
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("kxshell: stopped after 5 frames (limit reached), exit status 0"),
              std::string::npos)
        << o.output;
    EXPECT_TRUE(fs::is_directory(dir / "data" / "cache"));
}

TEST_F(Shell, TheDemoTicksForThreeSecondsAndQuits) {
    Outcome o =
        RunShell("--app " + demoApp() + " --data " + (dir / "data").string() + " --platform IPhonePlayer");
    EXPECT_EQ(o.status, 0) << o.output;
    for (const char* line : {"demo: clock started on IPhonePlayer", "demo: tick 1 at", "demo: tick 2 at",
                             "demo: tick 3 at", "demo: quitting", "(the application quit), exit status 0"})
        EXPECT_NE(o.output.find(line), std::string::npos) << line << "\n" << o.output;
    EXPECT_EQ(o.output.find("demo: tick 4"), std::string::npos);
}

} // namespace
