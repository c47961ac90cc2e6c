/*
 * Checks that saved preferences survive a restart, that damaged files are tolerated, and that
 * writing replaces the file as a whole. Each test works in a temporary directory set as the
 * persistent data path. Restart() resets the engine over the same directory, so values seen after
 * it must have come from the file.
 */
#include "EngineTestSupport.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/PlayerPrefs.h"
#include "tests/support/Files.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kx::engine::test {
namespace {

namespace fs = std::filesystem;

class Prefs : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        dir = kx::test::MakeTempDir("kx_prefs");
        // Clears what an earlier run may have left behind, since the tests count files.
        fs::remove_all(dir);
        fs::create_directories(dir);
        Application::SetPersistentDataPath(dir.string());
    }
    void TearDown() override {
        // The engine goes down first, so that anything it still writes lands in the directory
        // before that is removed.
        EngineTest::TearDown();
        fs::remove_all(dir);
    }
    // A new run of the application over the same data directory.
    void Restart() {
        Engine::Reset();
        // Must follow every reset, before the first access to the preferences.
        Application::SetPersistentDataPath(dir.string());
    }
    fs::path file() const { return dir / "playerprefs.json"; }

    fs::path dir;
};

TEST_F(Prefs, ValuesOfEachTypeSurviveARestartOnceSaved) {
    PlayerPrefs::SetInt("level", 7);
    PlayerPrefs::SetFloat("MusicVolume", 0.35f);
    PlayerPrefs::SetString("name", "勇者");
    // JSON has no number form for NaN or infinity, so these two check that such values are still
    // stored and read back.
    PlayerPrefs::SetFloat("unset", std::nanf(""));
    PlayerPrefs::SetFloat("far", -INFINITY);
    PlayerPrefs::SetInt("gone", 1);
    PlayerPrefs::DeleteKey("gone");
    ASSERT_TRUE(PlayerPrefs::Save());
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("level"), 7);
    EXPECT_EQ(PlayerPrefs::GetFloat("MusicVolume"), 0.35f);
    EXPECT_EQ(PlayerPrefs::GetString("name"), "勇者");
    // NaN differs even from itself, so EXPECT_EQ could not be used.
    EXPECT_TRUE(std::isnan(PlayerPrefs::GetFloat("unset")));
    EXPECT_EQ(PlayerPrefs::GetFloat("far"), -INFINITY);
    EXPECT_FALSE(PlayerPrefs::HasKey("gone"));
    EXPECT_EQ(PlayerPrefs::GetInt("missing", -3), -3);
    // "level" holds the integer 7, and reading it as a float gives the default 2.5 rather than
    // 7.0.
    EXPECT_EQ(PlayerPrefs::GetFloat("level", 2.5f), 2.5f); // another type reads as the default
}

TEST_F(Prefs, UnsavedChangesAreLostButShutdownSaves) {
    PlayerPrefs::SetInt("a", 1);
    // Nothing was saved, so the reset drops "a"; further down Shutdown writes "b" without an
    // explicit Save.
    Restart();
    EXPECT_FALSE(PlayerPrefs::HasKey("a"));
    PlayerPrefs::SetInt("b", 2);
    Engine::Instance().Shutdown();
    Restart();
    EXPECT_EQ(PlayerPrefs::GetInt("b"), 2);
}

TEST_F(Prefs, SavingReplacesTheFileInsteadOfRewritingIt) {
    PlayerPrefs::SetInt("v", 1);
    ASSERT_TRUE(PlayerPrefs::Save());
    const auto before = *ReadWholeFile(file());
    // A second name for the old file: an in-place rewrite would change what it shows.
    fs::create_hard_link(file(), dir / "old-link");
    PlayerPrefs::SetInt("v", 2);
    ASSERT_TRUE(PlayerPrefs::Save());
    // The link still shows the first version, so the second save must have put a new file under
    // the name.
    EXPECT_EQ(*ReadWholeFile(dir / "old-link"), before);
    EXPECT_NE(*ReadWholeFile(file()), before);
    int files = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(dir))
        ++files;
    // The two are playerprefs.json and old-link.
    EXPECT_EQ(files, 2); // no temporary file left behind
}

TEST_F(Prefs, ADamagedOrForeignFileReadsAsEmptyWithOneWarningAndIsRepairedBySave) {
    // Nested far deeper than a recursive parser's stack allows.
    const std::string deep = std::string(1'000'000, '[');
    // In turn: nesting that is too deep, text cut off halfway, another format name, and an int
    // entry whose value is a string.
    for (const char* content :
         {deep.c_str(), "{\"format\": \"kx.playerprefs/1\", \"entries\": {\"x\": {\"type\": \"int\"",
          "{\"format\": \"something-else\", \"entries\": {}}",
          "{\"format\": \"kx.playerprefs/1\", \"entries\": {\"x\": {\"type\": \"int\", "
          "\"value\": \"7\"}}}"}) {
        SCOPED_TRACE(content);
        Restart();
        log.Clear();
        // Written after the restart, so the file is read on first access and not during the reset.
        // The temporary stream closes at the end of this statement, before HasKey reads.
        std::ofstream(file()) << content;
        EXPECT_FALSE(PlayerPrefs::HasKey("x"));
        EXPECT_EQ(PlayerPrefs::GetInt("x", 5), 5);
        // Two reads give one warning: the failed load is not repeated.
        EXPECT_EQ(log.Count(LogType::Warning), 1u);
        EXPECT_TRUE(log.Contains("is damaged", LogType::Warning));
        PlayerPrefs::SetInt("x", 9);
        ASSERT_TRUE(PlayerPrefs::Save());
        Restart();
        EXPECT_EQ(PlayerPrefs::GetInt("x"), 9);
    }
}

TEST_F(Prefs, AFailedWriteReportsAndLeavesNoTemporaryFile) {
    // A directory that is not empty cannot be replaced by a file, which makes the write fail at
    // its target.
    fs::create_directories(dir / "blocked" / "playerprefs.json" /
                           "inside"); // a directory where the file goes
    std::string error;
    EXPECT_FALSE(WriteFileAtomically(dir / "blocked" / "playerprefs.json", "data", &error));
    EXPECT_FALSE(error.empty());
    int entries = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir / "blocked"))
        ++entries;
    // The one entry is the blocking directory itself; the iterator does not look inside it.
    EXPECT_EQ(entries, 1);
}

} // namespace
} // namespace kx::engine::test
