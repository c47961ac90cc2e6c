/*
 * Runs ZipUtility over archives made by the real zip and python3 programs, so the reader is tested
 * against independent writers. A test writes its inputs into a temporary directory, Make runs a
 * command there and hands back the bytes of out.zip, and the archive goes to the reader as one
 * string. The later tests cover damaged input and the output limit, where part of the content may
 * still come back.
 */
#include "src/util/zip/ZipUtility.h"

#include "platform/engine/LogCapture.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace kx {
namespace {

namespace fs = std::filesystem;

class ZipUtilityTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = kx::test::MakeTempDir("kx_zip");
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    void Write(const std::string& name, const std::string& content) {
        fs::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << content;
    }
    std::string Read(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Runs a command in the temporary directory and returns the archive it made.
    std::string Make(const std::string& command) {
        std::string line = "cd '" + dir.string() + "' && " + command + " >/dev/null 2>&1";
        // A failing command does not stop the test here: Read still runs and gives an empty string
        // when out.zip was never written.
        EXPECT_EQ(std::system(line.c_str()), 0) << line;
        return Read(dir / "out.zip");
    }

    fs::path dir;
};

TEST_F(ZipUtilityTest, OneTextFileGivesExactlyItsBytes) {
    Write("a.txt", "{\"code\":0,\"名\":\"值\"}\n");
    EXPECT_EQ(ZipUtility::ParseZipStream(Make("zip -q out.zip a.txt")), "{\"code\":0,\"名\":\"值\"}\n");
}

TEST_F(ZipUtilityTest, EntriesFollowOneAnotherInArchiveOrderAndDirectoriesAddNothing) {
    Write("d/second.txt", "BBB");
    // The 20000 bytes force the reader through its output buffer several times within one entry.
    Write("first.txt", std::string(20000, 'a')); // more than one 8192-byte chunk, deflated
    std::string archive = Make("zip -q -r out.zip first.txt d");
    EXPECT_EQ(ZipUtility::ParseZipStream(archive), std::string(20000, 'a') + "BBB");
}

TEST_F(ZipUtilityTest, ReadsStoredAndDeflatedEntriesWrittenByPython) {
    std::string script = "import zipfile\n"
                         "with zipfile.ZipFile('out.zip', 'w') as z:\n"
                         "    z.writestr('s.txt', 'stored-', compress_type=zipfile.ZIP_STORED)\n"
                         "    z.writestr('d.txt', 'deflated' * 100, compress_type=zipfile.ZIP_DEFLATED)\n";
    // The script sits in the directory Make changes into, so its relative out.zip lands where Make
    // reads it.
    Write("make.py", script);
    std::string expected = "stored-";
    for (int i = 0; i < 100; ++i)
        expected += "deflated";
    EXPECT_EQ(ZipUtility::ParseZipStream(Make("python3 make.py")), expected);
}

TEST_F(ZipUtilityTest, UnreadableDataLogsTheFailureAndGivesWhatWasRead) {
    engine::LogCapture log;
    EXPECT_EQ(ZipUtility::ParseZipStream("this is not a zip archive"), "");
    EXPECT_TRUE(log.Contains("ParseZipStream 解压失败", engine::LogType::Log));

    // A damaged second entry: the first still comes back.
    Write("a.txt", "first");
    Write("b.txt", std::string(5000, 'b'));
    std::string archive = Make("zip -q out.zip a.txt b.txt");
    // The search starts at 1 because the first entry's own signature is at offset 0.
    size_t second = archive.find("PK\x03\x04", 1); // the second entry's local header
    ASSERT_NE(second, std::string::npos);
    // The fixed local header is 30 bytes and the name "b.txt" 5, so starting at 40 leaves the
    // signature and name intact. XOR with a nonzero value changes each byte it touches.
    for (size_t i = second + 40; i < second + 80; ++i)
        archive[i] = static_cast<char>(archive[i] ^ 0x5a);
    // Without this the message from the first failure would satisfy the check below.
    log.Clear();
    EXPECT_EQ(ZipUtility::ParseZipStream(archive), "first");
    EXPECT_TRUE(log.Contains("ParseZipStream 解压失败"));
}

TEST_F(ZipUtilityTest, StopsAtTheOutputBound) {
    Write("big.txt", std::string(100000, 'z'));
    engine::LogCapture log;
    EXPECT_LE(ZipUtility::ParseZipStream(Make("zip -q out.zip big.txt"), 50000).size(), 50000u);
    EXPECT_TRUE(log.Contains("ParseZipStream 解压失败"));
}

TEST_F(ZipUtilityTest, OnlyTheOutputBoundMarksTheResultAsCutShort) {
    Write("big.txt", std::string(100000, 'z'));
    std::string archive = Make("zip -q out.zip big.txt");
    EXPECT_TRUE(ZipUtility::ReadZipStream(archive, 50000).exceeded);
    // The limit is inclusive: 100000 bytes under a limit of 100000 is a complete result.
    ZipUtility::StreamResult whole = ZipUtility::ReadZipStream(archive, 100000);
    EXPECT_FALSE(whole.exceeded);
    EXPECT_EQ(whole.content.size(), 100000u);
    // Unreadable input also ends early, but the flag must stay false so callers can tell the two
    // apart.
    EXPECT_FALSE(ZipUtility::ReadZipStream("this is not a zip archive").exceeded);
}

} // namespace
} // namespace kx
