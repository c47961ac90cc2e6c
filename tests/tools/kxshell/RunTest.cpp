// The kxshell executable, run as a separate process on a small application.
#include "tests/support/Files.h"
#include "tests/tools/kxshell/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A running kxshell.
class ShellProcess : public kx::test::ChildProcess {
public:
    explicit ShellProcess(std::vector<std::string> args) : ChildProcess(KXSHELL_BINARY, std::move(args)) {}
};

struct Outcome {
    int status;
    std::string output;
};

// There is no time limit here, so the arguments must make the program end by itself, through an
// error, a frame limit or a quit. The output is copied because it belongs to shell, which is
// destroyed on return.
Outcome RunShell(std::vector<std::string> args) {
    ShellProcess shell(std::move(args));
    const int status = shell.Wait();
    return {status, shell.output()};
}

std::size_t Count(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    // The search goes on one character after each match, so overlapping matches count: "aa" is
    // found twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// Gives each test an empty directory with the application in "app", its package in "app.zip" and
// the runner's data in "data". Tests call MakeApp first and then overwrite single files to get the
// case they need.
class Shell : public ::testing::Test {
protected:
    void SetUp() override {
        // The directory is emptied and made again, so files left by an earlier run cannot change
        // the result.
        dir = kx::test::MakeTempDir("kx_shell");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const fs::path& path, const std::string& text) {
        fs::create_directories(path.parent_path());
        // An existing file is replaced. The stream is a temporary that closes at the end of the
        // statement, so the text is on disk before a shell starts.
        std::ofstream(path) << text;
    }
    // An application whose boot scene holds Startup with the log file writer (on the object that
    // outlives the boot scene), and whose login scene is empty.
    fs::path MakeApp() {
        // The file paths in app.json are relative to this directory. The first scene listed is the
        // one the runner loads first.
        const fs::path app = dir / "app";
        Write(app / "app.json", R"({"format": "kx.app/1", "name": "Fixture", "scenes": [
            {"path": "Assets/Scenes/Boot.scene", "file": "scenes/Boot.scene"},
            {"path": "Assets/Scenes/ScLogin.scene", "file": "scenes/ScLogin.scene"}]})");
        Write(app / "scenes" / "Boot.scene", R"({"format": "kx.scene/1", "objects": [
            {"name": "Startup", "components": [{"type": "Startup", "fields": {"manifests": []}},
                                               {"type": "QLog"}]}]})");
        Write(app / "scenes" / "ScLogin.scene",
              R"({"format": "kx.scene/1", "objects": [{"name": "Login"}]})");
        Write(app / "settings.json",
              R"({"format": "kx.settings/1", "settings": {"crashreport.appid": "kx-test"}})");
        fs::create_directories(app / "assets");
        return app;
    }
    fs::path Zip(const fs::path& appDir) {
        const fs::path package = dir / "app.zip";
        // Zipping from inside the directory puts app.json at the root of the package, not under
        // "app/". The package lies outside that directory, so it does not pack itself. An existing
        // app.zip would be updated by zip, keeping entries whose files are gone. The single quotes
        // allow spaces in the paths.
        const std::string zip = "cd '" + appDir.string() + "' && zip -qr '" + package.string() + "' .";
        EXPECT_EQ(std::system(zip.c_str()), 0);
        return package;
    }
    std::string LogFileText() {
        std::string text;
        // Without a log directory the text is empty, and the caller's checks fail with a message
        // instead of an exception from the iterator.
        if (!fs::is_directory(dir / "data" / "Log")) return text;
        for (const auto& entry : fs::directory_iterator(dir / "data" / "Log")) {
            std::ifstream in(entry.path());
            text += std::string(std::istreambuf_iterator<char>(in), {});
        }
        return text;
    }

    fs::path dir;
};

TEST_F(Shell, BadArgumentsExitWithTwoAndAHint) {
    // --data is missing as well, but the bad value is what gets reported.
    Outcome o = RunShell({"--app", "x", "--frames", "many"});
    EXPECT_EQ(o.status, 2);
    EXPECT_NE(o.output.find("kxshell: --frames needs a whole number > 0, not 'many'"), std::string::npos)
        << o.output;
    EXPECT_NE(o.output.find("Try 'kxshell --help'."), std::string::npos);
    Outcome setting = RunShell({"--app", "x", "--data", "d", "--setting", "oops"});
    EXPECT_EQ(setting.status, 2);
    EXPECT_NE(setting.output.find("--setting needs KEY=VALUE"), std::string::npos) << setting.output;
    EXPECT_EQ(RunShell({"--help"}).status, 0);
}

TEST_F(Shell, AnApplicationThatCannotStartExitsWithThree) {
    Outcome missing = RunShell({"--app", (dir / "nothing").string(), "--data", (dir / "data").string()});
    EXPECT_EQ(missing.status, 3);
    EXPECT_NE(missing.output.find("kxshell: no application at"), std::string::npos) << missing.output;

    const fs::path app = MakeApp();
    // The value is a number where a text is required. Write replaces the good settings file of
    // MakeApp.
    Write(app / "settings.json", R"({"format": "kx.settings/1", "settings": {"crashreport.appid": 7}})");
    Outcome settings = RunShell({"--app", app.string(), "--data", (dir / "data").string()});
    EXPECT_EQ(settings.status, 3);
    EXPECT_NE(settings.output.find("setting \"crashreport.appid\" must be a text"), std::string::npos)
        << settings.output;

    // Settings are read before the scene, so the bad file has to go for the run to reach the next
    // error. It also shows that an application may have no settings file.
    fs::remove(app / "settings.json");
    Write(app / "scenes" / "Boot.scene", R"({"format": "unity/2019"})");
    Outcome foreign = RunShell({"--app", app.string(), "--data", (dir / "data").string(), "--fps", "0"});
    EXPECT_EQ(foreign.status, 3);
    // With the reason, not only the scene's name.
    EXPECT_NE(foreign.output.find("kxshell: cannot load the first scene Assets/Scenes/Boot.scene: "
                                  "Assets/Scenes/Boot.scene is not a scene file"),
              std::string::npos)
        << foreign.output;
}

TEST_F(Shell, AFrameLimitStopsTheRunNormallyWithPlainLines) {
    Outcome o = RunShell(
        {"--app", MakeApp().string(), "--data", (dir / "data").string(), "--frames", "5", "--fps", "0"});
    // Reaching the limit is a normal end, so the status is 0.
    EXPECT_EQ(o.status, 0) << o.output;
    EXPECT_NE(o.output.find("kxshell: stopped after 5 frames (limit reached), exit status 0"),
              std::string::npos)
        << o.output;
    // Neither scene opens a window, so the picture of the screen has no lines.
    EXPECT_NE(o.output.find(" s] screen: (empty)"), std::string::npos) << o.output;
    EXPECT_NE(o.output.find("kxshell: the scripts did not start; peak RSS "), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir / "data" / "cache"));
    // The boot switched the engine's console output off.
    EXPECT_EQ(o.output.find("startUp cost time: "), std::string::npos) << o.output;
}

// Scenes may name any component of the shell, also those nothing in the runner refers to.
TEST_F(Shell, ScenesCanNameComponentsOfEveryShellLibrary) {
    const fs::path app = MakeApp();
    // What counts is that the type names are found; the object that holds the four extra types is
    // inactive.
    Write(app / "scenes" / "Boot.scene", R"({"format": "kx.scene/1", "objects": [
        {"name": "Startup", "components": [{"type": "Startup", "fields": {"manifests": []}}]},
        {"name": "Presenters", "active": false, "components": [
            {"type": "SceneLoader"}, {"type": "PreloadManager"}, {"type": "ZiviMain"}, {"type": "Runloop"}]}]})");
    Outcome o = RunShell({"--app", app.string(), "--data", (dir / "data").string(), "--log-console",
                          "--frames", "2", "--fps", "0"});
    EXPECT_EQ(o.status, 0) << o.output;
    // Shows that the boot ran and that its log reached the output, without which the missing
    // "Unknown component type" below would prove nothing.
    EXPECT_NE(o.output.find("startUp cost time: "), std::string::npos) << o.output;
    EXPECT_EQ(o.output.find("Unknown component type"), std::string::npos) << o.output;
}

// The runner carries no application's components: an application brings its own in its native
// module, found beside the application directory or package.
TEST_F(Shell, ComponentsComeFromTheApplicationsNativeModuleBesideIt) {
    const fs::path app = MakeApp();
    Write(app / "scenes" / "Boot.scene", R"({"format": "kx.scene/1", "objects": [
        {"name": "Probe", "components": [{"type": "ModuleProbe", "fields": {"exitCode": 7}}, {"type": "DemoClock"}]}]})");
    // The limit of 20 frames ends a run in which nothing quits, with status 0. A status of 7 can
    // therefore be told apart as coming from the probe's exitCode field.
    const auto run = [&](const fs::path& what) {
        return RunShell({"--app", what.string(), "--data", (dir / "data").string(), "--log-console",
                         "--frames", "20", "--fps", "0"});
    };
    Outcome without = run(app);
    // An unknown component is reported but does not stop the application.
    EXPECT_EQ(without.status, 0) << without.output;
    EXPECT_NE(without.output.find("Unknown component type 'ModuleProbe'"), std::string::npos)
        << without.output;
    EXPECT_NE(without.output.find("Unknown component type 'DemoClock'"), std::string::npos) << without.output;

    // The same application now names a native module, which is not there yet. Unlike an unknown
    // component, a missing module ends the start with status 3, and the message shows that it is
    // looked for in dir, beside the application, not inside it.
    std::string json = R"({"format": "kx.app/1", "name": "Fixture", "nativeModule": "libprobe.so", "scenes": [
            {"path": "Assets/Scenes/Boot.scene", "file": "scenes/Boot.scene"}]})";
    Write(app / "app.json", json);
    Outcome missing = run(app);
    EXPECT_EQ(missing.status, 3) << missing.output;
    EXPECT_NE(
        missing.output.find("kxshell: native module " + (dir / "libprobe.so").string() + " does not exist"),
        std::string::npos)
        << missing.output;

    // dir holds both "app" and "app.zip", so one copy of the module is beside either of them.
    fs::copy_file(KX_PROBE_MODULE, dir / "libprobe.so");
    // The list is built before the loop starts, so the package is made from the directory as it is
    // now, with the new app.json.
    for (const fs::path& what : {app, Zip(app)}) {
        Outcome o = run(what);
        EXPECT_EQ(o.status, 7) << what << "\n" << o.output;
        EXPECT_NE(o.output.find("probe: started from the module"), std::string::npos) << o.output;
        EXPECT_EQ(o.output.find("Unknown component type 'ModuleProbe'"), std::string::npos) << o.output;
    }
}

TEST_F(Shell, SignalsReachThePackagedApplicationAndTheQuitClosesTheLogFile) {
    // The 120 seconds are a ceiling for a run that misses the quit signal; the "(quit signal)"
    // text below shows that the limit was not what ended it.
    ShellProcess shell({"--app", Zip(MakeApp()).string(), "--data", (dir / "data").string(), "--log-console",
                        "--seconds", "120"});
    // SIGUSR1 and SIGUSR2 end a process that has not set up a handler for them, so the first one
    // is sent after the application has come as far as the login.
    ASSERT_TRUE(shell.WaitFor("GlobalFunc GoToLoginUI cost time: ")) << shell.output();

    shell.Signal(SIGUSR1);
    ASSERT_TRUE(shell.WaitFor("kxshell: low-memory notice")) << shell.output();
    shell.Signal(SIGUSR2);
    // Each signal waits for the answer to the one before. Two SIGUSR2 pending at once count as
    // one, and the resume would be lost.
    ASSERT_TRUE(shell.WaitFor("kxshell: paused")) << shell.output();
    ASSERT_TRUE(shell.WaitFor("OnApplicationPause")) << shell.output();
    shell.Signal(SIGUSR2);
    ASSERT_TRUE(shell.WaitFor("kxshell: resumed")) << shell.output();
    shell.Signal(SIGTERM);
    // Wait also reads the rest of the output, which the checks below need. A SIGTERM that was not
    // handled would give 1000 + 15 = 1015.
    EXPECT_EQ(shell.Wait(), 0) << shell.output();

    const std::string& out = shell.output();
    // Once for the pause and once for the resume.
    EXPECT_EQ(Count(out, "OnApplicationPause\n"), 2u) << out;
    for (const char* line : {"kxshell: quitting", "OnApplicationQuit", "~GameManager was destroyed",
                             "(quit signal), exit status 0"})
        EXPECT_NE(out.find(line), std::string::npos) << line << "\n" << out;
    // The application id came from the application's settings file.
    EXPECT_EQ(out.find("no application id is set"), std::string::npos) << out;

    // Read after the process has ended, so whatever the quit wrote last is in the file.
    const std::string logFile = LogFileText();
    for (const char* line : {"startUp cost time: ", "show StartHealthTips cost time: ",
                             "GlobalFunc GoToLoginUI cost time: ", "OnApplicationPause"})
        EXPECT_NE(logFile.find(line), std::string::npos) << line << "\n" << logFile;
    // back() on an empty string is undefined, so this must stop the test first. The line break at
    // the end shows that the last log line was written whole.
    ASSERT_FALSE(logFile.empty());
    EXPECT_EQ(logFile.back(), '\n');
}

// Packaged files that would take far more memory or disk than they are for: refused before
// anything is held or written, with the entry named, and exit 3.
TEST_F(Shell, OversizedPackagedFilesAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* name;
        const char* command; // writes that file in the current directory
        const char* error;
    };
    // 67108864 zero bytes (64 MiB) pack into a tiny entry, so that case is about how far an entry
    // inflates. The other two are about plain size: 4718592 random bytes grow by 4/3 in base64 to
    // 6291456 and line breaks, above the 4194304 allowed, and random data does not shrink the way
    // zeros do.
    const Case cases[] = {
        {"settings bomb", "head -c 67108864 /dev/zero > settings.json",
         "entry \"settings.json\" inflates from"},
        {"oversized scene", "head -c 4718592 /dev/urandom | base64 > scenes/Boot.scene",
         "more than the 4194304 allowed"},
        {"oversized description", "head -c 4718592 /dev/urandom | base64 > app.json",
         "more than the 4194304 allowed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the package and data of the case before; zip would otherwise update the old
        // app.zip, and an old data directory could hold files of another run.
        fs::remove_all(dir);
        const fs::path app = MakeApp();
        // The command runs inside the application directory, so its redirection replaces the file
        // MakeApp wrote there.
        const std::string make = "cd '" + app.string() + "' && " + c.command;
        ASSERT_EQ(std::system(make.c_str()), 0);
        const fs::path package = Zip(app);
        // No frame limit is given: the refusal has to end the run.
        Outcome o = RunShell({"--app", package.string(), "--data", (dir / "data").string(), "--fps", "0"});
        EXPECT_EQ(o.status, 3) << o.output;
        EXPECT_NE(o.output.find(c.error), std::string::npos) << o.output;
        // The data directory may not exist at all, which is a pass. The error code then ends the
        // loop before its first step, where the other form of the iterator would throw.
        std::error_code ec;
        for (auto it = fs::recursive_directory_iterator(dir / "data", ec); !ec && it != fs::end(it);
             it.increment(ec))
            EXPECT_NE(it->path().filename(), "Boot.scene") << it->path();
    }
}

} // namespace

namespace pictures {

// Bytes are read unchanged. A file that cannot be opened gives an empty string, which PngSize and
// the line loop below take as no picture and no lines.
std::string Read(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Width and height from a PNG's header.
std::pair<int, int> PngSize(const fs::path& path) {
    const std::string png = Read(path);
    // A PNG starts with 8 bytes of signature, then the length and name of the IHDR chunk with 4
    // bytes each, so the width is at 16, the height at 20, and 24 bytes are needed. A missing or
    // foreign file gives {0, 0} and fails the comparison without reading past the end.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&](std::size_t at) {
        // PNG numbers have the highest byte first: 480 is stored as 0, 0, 1, 224, and 1 * 256 +
        // 224 = 480. The cast to unsigned char matters where char is signed, since 224 would
        // become -32 and its sign bits would overwrite the higher bytes.
        return int(static_cast<unsigned char>(png[at])) << 24 |
               int(static_cast<unsigned char>(png[at + 1])) << 16 |
               int(static_cast<unsigned char>(png[at + 2])) << 8 |
               int(static_cast<unsigned char>(png[at + 3]));
    };
    return {be32(16), be32(20)};
}

} // namespace pictures

TEST_F(Shell, PicturesOfTheRunAreWrittenAtTheScreensSize) {
    const fs::path shot = dir / "shots" / "last.png", record = dir / "rec";
    // At 100 frames a second the 6 frames cover about 0.06 s, so a picture at 0.02 s falls inside
    // the run. The two times are given in reverse, to show that the numbering goes by time: last-1
    // is the one at 0. The "shots" and "rec" directories do not exist yet and must be made by the
    // runner.
    Outcome o = RunShell({"--app",           MakeApp().string(),
                          "--data",          (dir / "data").string(),
                          "--frames",        "6",
                          "--fps",           "100",
                          "--screen",        "270x480",
                          "--screenshot",    shot.string(),
                          "--screenshot-at", "0.02",
                          "--screenshot-at", "0",
                          "--record",        record.string(),
                          "--record-fps",    "1000"});
    ASSERT_EQ(o.status, 0) << o.output;
    EXPECT_EQ(pictures::PngSize(shot), (std::pair{270, 480})) << o.output;
    EXPECT_NE(o.output.find("kxshell: screenshot " + shot.string()), std::string::npos) << o.output;
    // Numbered in the order of their times, beside the last frame's file.
    EXPECT_EQ(pictures::PngSize(dir / "shots" / "last-1.png"), (std::pair{270, 480}));
    EXPECT_EQ(pictures::PngSize(dir / "shots" / "last-2.png"), (std::pair{270, 480}));
    // At 1000 frames a second every one of the 6 frames is recorded, each listed with its dump.
    std::istringstream index(pictures::Read(record / "frames.jsonl"));
    std::string line;
    int listed = 0;
    while (std::getline(index, line)) {
        // Counted before the name is built, because the files are numbered from 1: the first line
        // must name "frame-00001.png".
        ++listed;
        char file[32];
        std::snprintf(file, sizeof file, "frame-%05d.png", listed);
        // Line n of the index must name picture n, so the index is in the order of the frames.
        EXPECT_NE(line.find(std::string("\"file\":\"") + file + "\""), std::string::npos) << line;
        EXPECT_NE(line.find("\"ui\":{\"width\":"), std::string::npos) << line;
        EXPECT_EQ(pictures::PngSize(record / file), (std::pair{270, 480})) << file;
    }
    // The loop checks nothing when the index is missing or empty, so the count has to be checked
    // as well.
    EXPECT_EQ(listed, 6) << o.output;
}
