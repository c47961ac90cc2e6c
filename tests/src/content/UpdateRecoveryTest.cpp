#include "platform/engine/LogCapture.h"
#include "src/content/Crc32.h"
#include "src/content/Download.h"
#include "src/content/Manifest.h"
#include "src/content/VersionOperations.h"
#include "src/content/Versions.h"
#include "tests/src/content/support/ContentTestEnv.h"
#include "tests/support/HttpServers.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>

// An update cut short by a killed process or a full disk must leave a state from which the next
// start completes it. The interrupted run happens in a forked child, so that the test process
// sees exactly what a restarted game would find on disk.
namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;
using Files = std::map<std::string, std::string>; // bundle name -> bytes

std::string Bytes(size_t n, char start) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = static_cast<char>(start + i % 29);
    return s;
}

// Writes the bundles and the manifest "kx" with its version file into `dir`. The trailing comment
// makes the manifest longer than one read step, so a throttled transfer of it is caught half done.
void WriteContent(const fs::path& dir, int version, const Files& bundles) {
    Manifest m = test::MakeManifest(version, {bundles.begin(), bundles.end()});
    for (const auto& [name, bytes] : bundles)
        WriteFile(dir / name, bytes);
    m.Save(dir / "kx");
    std::ofstream(dir / "kx", std::ios::app) << "# " << std::string(600, '-') << "\n";
    m.SaveVersion(dir / "kx");
}

// Runs `body` in a forked child that ends with its result, skipping this process's exit handlers.
// Fork before this process starts threads of its own (the servers here are separate processes).
pid_t Fork(const std::function<int()>& body) {
    std::fflush(nullptr);
    pid_t pid = fork();
    if (pid == 0) {
        int rc = 100;
        try {
            rc = body();
        } catch (...) {
        }
        test::ResetContentState(); // joins the transfers' workers
        _exit(rc);
    }
    return pid;
}

class UpdateRecoveryTest : public ::testing::Test {
protected:
    test::ContentTestEnv env;
    engine::LogCapture log;
    fs::path served = test::MakeTempDir("kx-served");

    ~UpdateRecoveryTest() override { fs::remove_all(served); }

    template <class Op> bool Succeeds(const std::shared_ptr<Op>& op) {
        return env.TickUntil([&] { return op->isDone(); }) && op->status == OperationStatus::Success;
    }
};

enum class KillPoint { ManifestDownload, BundleDownload };

struct KillCase {
    const char* name;
    KillPoint point;
    const char* halfWritten; // in the download data directory when the process is killed
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.name;
}

class KilledUpdateTest : public UpdateRecoveryTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(KilledUpdateTest, NextStartCompletesTheUpdate) {
    const auto& c = GetParam();
    WriteContent(env.playerData(), 1, {{"a1.bundle", Bytes(1000, 'a')}, {"b.bundle", Bytes(900, 'b')}});
    const Files v2 = {{"a2.bundle", Bytes(64 * 1024, 'A')},
                      {"b.bundle", Bytes(900, 'b')},
                      {"c.bundle", Bytes(64 * 1024, 'c')}};
    WriteContent(served / "Android", 2, v2);
    WriteFile(env.downloadData() / "old.bundle", "left by an earlier version");
    test::PythonHttpServer server(served);
    Versions::DownloadURL = server.url();

    pid_t child = Fork([&] {
        // One 256-byte step per second: the transfers are still running when the child is killed.
        if (c.point == KillPoint::ManifestDownload) Download::MaxBandwidth = 1;
        if (!Succeeds(Versions::InitializeAsync({"kx"})) || !Succeeds(Versions::UpdateAsync({"kx"})))
            return 1;
        auto size = Versions::GetDownloadSizeAsync();
        if (!Succeeds(size)) return 2;
        Download::MaxBandwidth = 1;
        auto download = Versions::DownloadAsync(size->result);
        env.TickUntil([&] { return download->isDone(); }, std::chrono::seconds(60));
        return 3;
    });
    ASSERT_GT(child, 0);
    auto halfWritten = env.downloadData() / c.halfWritten;
    bool caught = false;
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !caught && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(std::chrono::milliseconds(2))) {
        caught = fs::exists(halfWritten);
        if (!caught && waitpid(child, nullptr, WNOHANG) == child) break;
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(caught) << "the child ended before " << c.halfWritten << " was started";
    ASSERT_TRUE(WIFSIGNALED(status));
    // A manifest is fetched beside its installed copy under a ".part" name.
    std::string servedName = c.halfWritten;
    if (servedName.ends_with(".part")) servedName.resize(servedName.size() - 5);
    const auto served_size = fs::file_size(served / "Android" / servedName);
    ASSERT_LT(fs::file_size(halfWritten), served_size);

    // The next start.
    ASSERT_TRUE(Succeeds(Versions::InitializeAsync({"kx"})));
    auto update = Versions::UpdateAsync({"kx"});
    ASSERT_TRUE(Succeeds(update)) << update->error;
    auto size = Versions::GetDownloadSizeAsync();
    ASSERT_TRUE(Succeeds(size));
    EXPECT_EQ(size->result.size(), 2u); // a2 and c; b is built in
    auto download = Versions::DownloadAsync(size->result);
    ASSERT_TRUE(Succeeds(download));
    for (const auto& transfer : download->downloads)
        EXPECT_EQ(transfer->status, DownloadStatus::Success)
            << transfer->info.url << ": " << transfer->error();
    ASSERT_TRUE(Succeeds(Versions::ClearAsync()));

    // Exactly v2's downloaded files, each with the server's bytes.
    std::map<std::string, uint32_t> found, expected;
    for (const auto& entry : fs::directory_iterator(env.downloadData()))
        found[entry.path().filename().string()] = ComputeCRC32(ReadFile(entry.path()));
    for (auto name : {"kx", "kx.version", "a2.bundle", "c.bundle"})
        expected[name] = ComputeCRC32(ReadFile(served / "Android" / name));
    EXPECT_EQ(found, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, KilledUpdateTest,
    ::testing::Values(KillCase{"DuringManifestDownload", KillPoint::ManifestDownload, "kx.part"},
                      KillCase{"DuringBundleDownload", KillPoint::BundleDownload, "c.bundle"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(UpdateRecoveryTest, FullDiskFailsTheTransferClearlyAndTheFileIsAskedForAgain) {
    WriteContent(served / "Android", 1, {{"big.bundle", Bytes(512 * 1024, 'z')}});
    test::PythonHttpServer server(served);
    Versions::DownloadURL = server.url();
    WriteFile(env.root() / "outside" / "keep.txt", "untouched");
    auto before = test::SnapshotTree(env.root(), env.downloadData());
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);

    pid_t child = Fork([&] {
        close(pipeFds[0]);
        // A file-size limit stands in for a full disk: writes beyond it fail with EFBIG.
        signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0) return 1;
        if (!Succeeds(Versions::UpdateAsync({"kx"}))) return 2;
        auto size = Versions::GetDownloadSizeAsync();
        if (!Succeeds(size) || size->result.size() != 1) return 3;
        auto download = Versions::DownloadAsync(size->result);
        if (!env.TickUntil([&] { return download->isDone(); }, std::chrono::seconds(60))) return 4;
        // The pass fails and says that storage is what refused the file.
        if (download->status != OperationStatus::Failed || !download->storageFull) return 6;
        const auto& transfer = *download->downloads.at(0);
        if (!transfer.storageFull) return 7;
        auto report = std::to_string(static_cast<int>(transfer.status.load())) + "\n" + transfer.error();
        return write(pipeFds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size()) ? 0 : 5;
    });
    ASSERT_GT(child, 0);
    close(pipeFds[1]);
    std::string report;
    char buffer[512];
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        report.append(buffer, static_cast<size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);

    EXPECT_EQ(report, std::to_string(static_cast<int>(DownloadStatus::Failed)) + "\nUnable to write " +
                          Versions::GetDownloadDataPath("big.bundle") + ": File too large");
    EXPECT_EQ(test::SnapshotTree(env.root(), env.downloadData()), before);

    // The next start finds the bundle missing and asks for it again.
    ASSERT_TRUE(Succeeds(Versions::UpdateAsync({"kx"})));
    auto again = Versions::GetDownloadSizeAsync();
    ASSERT_TRUE(Succeeds(again));
    ASSERT_EQ(again->result.size(), 1u);
    EXPECT_EQ(again->result[0].savePath, Versions::GetDownloadDataPath("big.bundle"));
}

} // namespace
} // namespace kx
