/*
 * Drives the asynchronous content operations (initialize, update, size query and clear) to
 * completion and checks their status, error text and effect on disk. An operation is created
 * through Versions, advanced by ticking the environment, and then inspected. Versions, Download
 * and GetDownloadSize keep static state, so the tests set URLs, hooks and manifests before
 * starting the operation that reads them. Local manifests are registered directly, while the
 * update tests fetch theirs from a local HTTP server, which in one suite answers with content that
 * contradicts its own version file.
 */
#include "src/content/VersionOperations.h"
#include "platform/engine/LogCapture.h"
#include "src/content/Crc32.h"
#include "src/content/ManifestFile.h"
#include "src/content/Versions.h"
#include "tests/src/content/support/ContentTestEnv.h"
#include "tests/support/HttpServers.h"

#include <gtest/gtest.h>

#include <httplib.h>

#include <algorithm>
#include <atomic>

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

using test::MakeManifest;

// Shared base for the operation tests: it owns the temporary content tree and the captured log,
// and supplies the tick loop.
class VersionOperationsTest : public ::testing::Test {
protected:
    test::ContentTestEnv env;
    engine::LogCapture log;

    // The result says only that the operation finished in time, not that it succeeded; callers
    // check status separately, because several tests expect a failure.
    template <class Op> bool Run(const std::shared_ptr<Op>& op) {
        return env.TickUntil([&] { return op->isDone(); });
    }
    // Changes the passed manifest: it is marked as not built in, then registered under its path in
    // the download data directory. No manifest file is written, so only the in-memory registration
    // exists.
    void RegisterDownloaded(const std::string& name, std::shared_ptr<Manifest> m) {
        m->includeInBuild = false;
        Versions::Load(Versions::GetDownloadDataPath(name), m);
    }
};

TEST_F(VersionOperationsTest, BuiltinManifestIsCopiedOnceThenNothingToUpdate) {
    fs::create_directories(env.playerData());
    MakeManifest(3, {{"a.bundle", "aaa"}}).Save(env.playerData() / "kx");
    // The upper-case name must find the file "kx" and register under the lower-case name.
    auto first = Versions::InitializeAsync({"KX"});
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(first->status, OperationStatus::Success) << first->error;
    ASSERT_EQ(Versions::Manifests.size(), 1u);
    EXPECT_TRUE(Versions::Manifests[0]->includeInBuild);
    EXPECT_EQ(Versions::Manifests[0]->name, "kx");
    EXPECT_TRUE(log.Contains("Read kx with version 3 crc "));
    // The skip message must be absent here, otherwise finding it after the second run would prove
    // nothing.
    EXPECT_FALSE(log.Contains("nothing to update"));

    // With the same manifest already in place, the repeated run must take the skip path and must
    // not add a second entry to Versions::Manifests.
    auto second = Versions::InitializeAsync({"KX"});
    ASSERT_TRUE(Run(second));
    EXPECT_TRUE(log.Contains("Skip to download kx, because nothing to update."));
    EXPECT_EQ(Versions::Manifests.size(), 1u);
    // The files were released and leave through the unused pass; the manifest stays.
    env.Tick();
    EXPECT_TRUE(ManifestFile::Unused.empty());
}

TEST_F(VersionOperationsTest, InitializeReportsEveryFailedManifest) {
    // The two names fail for different reasons: "absent" is acceptable but has no file, while
    // "../up" is refused as a name. The combined error must hold both.
    auto op = Versions::InitializeAsync({"absent", "../up"});
    ASSERT_TRUE(Run(op));
    EXPECT_EQ(op->status, OperationStatus::Failed);
    EXPECT_NE(
        op->error.find("Failed to load " + Versions::GetPlayerDataURL("absent") + " with Cannot open"),
        std::string::npos)
        << op->error;
    // The leading newline shows that the second failure was appended to the first. The two spaces
    // after "load" are there because the path is empty for a refused name.
    EXPECT_NE(op->error.find("\nFailed to load  with Invalid manifest name \"../up\""), std::string::npos)
        << op->error;
    EXPECT_TRUE(Versions::Manifests.empty());
}

// Adds a Python server process over an empty temporary folder. The base fixture is constructed
// first, so DownloadURL is set on an environment that is already prepared.
class ServerManifestTest : public VersionOperationsTest {
protected:
    fs::path served = test::MakeTempDir("kx-served");
    std::unique_ptr<test::PythonHttpServer> server;
    ServerManifestTest() {
        server = std::make_unique<test::PythonHttpServer>(served);
        Versions::DownloadURL = server->url();
    }
    ~ServerManifestTest() override {
        // The server has to stop before its folder is deleted; left to member destruction, it
        // would still be running during remove_all.
        server.reset();
        fs::remove_all(served);
    }
};

TEST_F(ServerManifestTest, ServerManifestIsFetchedOnlyWhenItsCrcChanged) {
    fs::create_directories(served / "Android");
    MakeManifest(5, {{"a.bundle", "aaa"}}).Save(served / "Android" / "kx");
    auto first = Versions::UpdateAsync({"KX"});
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(first->status, OperationStatus::Success) << first->error;
    ASSERT_EQ(Versions::Manifests.size(), 1u);
    EXPECT_FALSE(Versions::Manifests[0]->includeInBuild);
    EXPECT_EQ(ReadFile(env.downloadData() / "kx"), ReadFile(served / "Android" / "kx"));
    auto manifestDownloaded = "Success to download " + server->url() + "Android/kx";
    // The count compares whole messages, so the similar line for "kx.version" is not included.
    EXPECT_EQ(std::ranges::count(log.texts(), manifestDownloaded), 1);

    // Without clearing, the first run's messages would be counted again below.
    log.Clear();
    auto second = Versions::UpdateAsync({"kx"});
    ASSERT_TRUE(Run(second));
    EXPECT_EQ(second->status, OperationStatus::Success);
    EXPECT_TRUE(log.Contains("Skip to download kx, because nothing to update."));
    // On the second run only the small version file is transferred: its CRC matches the installed
    // manifest, so zero manifest downloads and one ".version" download are expected.
    EXPECT_EQ(std::ranges::count(log.texts(), manifestDownloaded), 0);
    EXPECT_EQ(std::ranges::count(log.texts(), manifestDownloaded + ".version"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ServerManifestTest, MalformedServerFilesFailTheUpdateCleanly) {
    // A non-null version is served as the whole version file; otherwise the manifest text is
    // served with a version file computed from it.
    struct Case {
        const char* version;
        const char* manifest;
        const char* errorPart;
    };
    for (auto c : {Case{"garbage", "", "Malformed version file \"garbage\""},
                   Case{nullptr, "[Paths]\n0,-1,a\n[Assets]\n4,0,\n", "Malformed manifest"},
                   Case{nullptr, "[Groups]\ng,x|y\n", "Malformed manifest"}}) {
        if (c.version) {
            WriteFile(served / "Android" / "kx.version", c.version);
        } else {
            WriteFile(served / "Android" / "kx", c.manifest);
            // Written as version, length, CRC. Length and CRC are those of the broken text, so the
            // manifest agrees with its version file and the failure has to come from parsing it.
            WriteFile(served / "Android" / "kx.version",
                      "1," + std::to_string(std::string(c.manifest).size()) + "," +
                          std::to_string(ComputeCRC32(std::string(c.manifest))));
        }
        auto op = Versions::UpdateAsync({"kx"});
        ASSERT_TRUE(Run(op));
        EXPECT_EQ(op->status, OperationStatus::Failed);
        EXPECT_NE(op->error.find("Failed to load kx with "), std::string::npos) << op->error;
        EXPECT_NE(op->error.find(c.errorPart), std::string::npos) << op->error;
        EXPECT_TRUE(Versions::Manifests.empty());
        // Within one batch a URL is fetched once; the next try starts a new batch.
        ASSERT_TRUE(env.TickUntil([] { return Download::Cache.empty(); }));
    }
}

TEST_F(ServerManifestTest, MissingServerManifestFails) {
    // The served folder is empty, so the server's 404 has to show up in the operation's error.
    auto op = Versions::UpdateAsync({"kx"});
    ASSERT_TRUE(Run(op));
    EXPECT_EQ(op->status, OperationStatus::Failed);
    EXPECT_NE(op->error.find("404"), std::string::npos) << op->error;
}

// The server answers the manifest with a stale copy for the first `staleAnswers` requests, while
// its version file already describes the new one.
struct MismatchCase {
    const char* name;
    int staleAnswers;
    bool succeeds;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in place of
// the struct's raw bytes.
void PrintTo(const MismatchCase& c, std::ostream* out) {
    *out << c.name;
}

class ManifestMismatchTest : public VersionOperationsTest, public ::testing::WithParamInterface<MismatchCase> {};

TEST_P(ManifestMismatchTest, IsFetchedOnceMoreThenFailsWithoutTouchingTheInstalledCopy) {
    const auto& c = GetParam();
    const fs::path served = test::MakeTempDir("kx-served");
    // Saved under another name so that the request handler can swap it in for "kx" without
    // touching the current file.
    MakeManifest(1, {{"a.bundle", "aaa"}}).Save(served / "stale");
    Manifest current = MakeManifest(2, {{"a.bundle", "aaa"}, {"b.bundle", "bbb"}});
    current.Save(served / "kx");
    current.SaveVersion(served / "kx");
    // Atomic because httplib runs handlers on its own threads while the test thread reads the
    // counter.
    std::atomic<int> manifestRequests{0};
    test::TestHttpServer server([&](httplib::Server& http) {
        // The outer group captures "kx" or "kx.version", so matches[1] is directly the file name
        // to serve.
        http.Get(R"(/Android/(kx(\.version)?))", [&](const httplib::Request& request, httplib::Response& response) {
            std::string file = request.matches[1];
            // The name is compared first, so requests for the version file do not advance the
            // counter. With staleAnswers 1, request 0 gets the stale copy and request 1 the
            // current one; with 2, both get the stale copy.
            if (file == "kx" && manifestRequests++ < c.staleAnswers) file = "stale";
            response.set_content(ReadFile(served / file), "text/plain");
        });
    });
    Versions::DownloadURL = server.url();
    // What an earlier update installed.
    WriteFile(env.downloadData() / "kx", "installed manifest");
    // Length 18 is that of "installed manifest". The entry differs from what the server describes,
    // so the update cannot be skipped as unchanged.
    WriteFile(env.downloadData() / "kx.version", "0,18,1");
    auto before = test::SnapshotTree(env.root());

    auto update = Versions::UpdateAsync({"kx"});
    ASSERT_TRUE(Run(update));
    // Both cases need exactly two requests: the first answer is always stale, and after one retry
    // the operation either accepts the manifest or gives up.
    EXPECT_EQ(manifestRequests, 2);
    if (c.succeeds) {
        EXPECT_EQ(update->status, OperationStatus::Success) << update->error;
        EXPECT_EQ(ReadFile(env.downloadData() / "kx"), ReadFile(served / "kx"));
        EXPECT_EQ(ReadFile(env.downloadData() / "kx.version"), ReadFile(served / "kx.version"));
        ASSERT_EQ(Versions::Manifests.size(), 1u);
        EXPECT_EQ(Versions::Manifests[0]->version, 2);
    } else {
        EXPECT_EQ(update->status, OperationStatus::Failed);
        EXPECT_NE(update->error.find("Failed to load kx with Manifest kx does not match its version file: length "),
                  std::string::npos)
            << update->error;
        // Comparing the whole tree also catches leftovers such as a partly fetched file, not just
        // a change to the installed pair.
        EXPECT_EQ(test::SnapshotTree(env.root()), before);
        EXPECT_TRUE(Versions::Manifests.empty());
    }
    // Expected in the succeeding case too, because the first mismatch is logged before the retry.
    EXPECT_TRUE(log.Contains("Manifest kx does not match its version file (length ", engine::LogType::Warning));
    fs::remove_all(served);
}

INSTANTIATE_TEST_SUITE_P(Cases, ManifestMismatchTest,
                         ::testing::Values(MismatchCase{"StillSpreading", 1, true},
                                           MismatchCase{"Contradicting", 2, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The size query refuses an update that does not fit before anything is fetched; a file that is
// replaced gives its bytes back.
TEST_F(VersionOperationsTest, SizeQueryRefusesAnUpdateLargerThanTheFreeSpace) {
    Versions::DownloadURL = "http://127.0.0.1:9/";
    // new.bundle is absent and needs 1000 bytes. short.bundle needs 500, but replacing its
    // 200-byte file on disk frees those, so the space required is 1000 + 500 - 200 = 1300.
    RegisterDownloaded("kx", std::make_shared<Manifest>(MakeManifest(
                                 2, {{"new.bundle", std::string(1000, 'n')}, {"short.bundle", std::string(500, 's')}})));
    WriteFile(env.downloadData() / "short.bundle", std::string(200, 's'));
    std::string askedFor;
    // One byte too few must be refused, and an exact fit must pass.
    for (auto [free, refused] : {std::pair<uint64_t, bool>{1299, true}, {1300, false}}) {
        // The free value is copied into the hook, while askedFor is captured by reference so that
        // the test can see which directory was queried.
        GetDownloadSize::FreeSpace = [&, free = free](const std::string& directory) -> std::optional<uint64_t> {
            askedFor = directory;
            return free;
        };
        auto size = Versions::GetDownloadSizeAsync();
        ASSERT_TRUE(Run(size));
        EXPECT_EQ(askedFor, Versions::DownloadDataPath);
        // The total stays at the full transfer size, 1500; only the space check subtracts the 200
        // bytes being replaced.
        EXPECT_EQ(size->totalSize, 1500u);
        EXPECT_EQ(size->storageFull, refused) << free;
        EXPECT_EQ(size->status, refused ? OperationStatus::Failed : OperationStatus::Success) << free;
        if (refused) {
            EXPECT_EQ(size->error, "Not enough free space in " + Versions::DownloadDataPath +
                                       ": 1300 bytes to download, 1299 available");
        }
        // The query must not have queued or started a transfer, whether it refused the update or
        // not.
        EXPECT_TRUE(Download::Cache.empty() && Download::Prepared.empty());
    }
}

TEST_F(VersionOperationsTest, SkipUpdateFinishesAtOnce) {
    Versions::SkipUpdate = true;
    // a.bundle is not on disk, so a normal size query would list it; the empty result below
    // therefore comes from SkipUpdate.
    RegisterDownloaded("kx", std::make_shared<Manifest>(MakeManifest(1, {{"a.bundle", "aaa"}})));
    auto update = Versions::UpdateAsync({"kx"});
    auto size = Versions::GetDownloadSizeAsync();
    // A single tick has to be enough for both operations, with no waiting on a transfer.
    env.Tick();
    EXPECT_EQ(update->status, OperationStatus::Success);
    EXPECT_EQ(size->status, OperationStatus::Success);
    EXPECT_TRUE(size->result.empty());
}

TEST_F(VersionOperationsTest, SizeQueryCountsMissingAndShortFilesOnce) {
    Versions::DownloadURL = "http://content.test/";
    auto builtin = std::make_shared<Manifest>(MakeManifest(1, {{"shipped.bundle", "s"}}));
    builtin->includeInBuild = true;
    // Registered under a cache path, so it stands beside the downloaded "kx" instead of replacing
    // it.
    Versions::Load((env.root() / "cache" / "kx").string(), builtin);
    RegisterDownloaded("kx", std::make_shared<Manifest>(MakeManifest(2, {{"shipped.bundle", "new"},
                                                                         {"present.bundle", "12345"},
                                                                         {"short.bundle", "12345"},
                                                                         {"missing.bundle", "1234567"}})));
    // Lists missing.bundle a second time; it must still appear only once in the result.
    RegisterDownloaded("extra", std::make_shared<Manifest>(MakeManifest(1, {{"missing.bundle", "1234567"}})));
    // Same length as the listed "12345" but other bytes: the query goes by file size and does not
    // report this file.
    WriteFile(env.downloadData() / "present.bundle", "abcde");
    WriteFile(env.downloadData() / "short.bundle", "123");

    auto size = Versions::GetDownloadSizeAsync();
    EXPECT_EQ(size->count(), 4);
    ASSERT_TRUE(Run(size));
    ASSERT_EQ(size->result.size(), 2u);
    // Results follow the manifest's order, so short.bundle comes before missing.bundle.
    EXPECT_EQ(size->result[0].savePath, Versions::GetDownloadDataPath("short.bundle"));
    EXPECT_EQ(size->result[0].url, "http://content.test/Android/short.bundle");
    EXPECT_EQ(size->result[0].crc, ComputeCRC32(std::string("12345")));
    EXPECT_EQ(size->result[1].savePath, Versions::GetDownloadDataPath("missing.bundle"));
    // 5 bytes for short.bundle plus 7 for missing.bundle. The short file counts in full, not just
    // for the 2 bytes it lacks.
    EXPECT_EQ(size->totalSize, 12u);
    EXPECT_EQ(size->current(), "");
}

TEST_F(VersionOperationsTest, ClearDeletesOnlyUnlistedTopLevelFiles) {
    RegisterDownloaded(
        "kx", std::make_shared<Manifest>(MakeManifest(1, {{"keep.bundle", "k"}, {"sub/deep.bundle", "d"}})));
    auto builtin = std::make_shared<Manifest>(MakeManifest(1, {{"shipped.bundle", "s"}}));
    builtin->includeInBuild = true;
    Versions::Load((env.root() / "cache" / "kx").string(), builtin);
    // Covers the manifest pair, a listed file, an unlisted one, one listed only by the built-in
    // manifest, and a listed and an unlisted file in a subfolder.
    for (auto name : {"kx", "kx.version", "keep.bundle", "stale.bundle", "shipped.bundle", "sub/deep.bundle",
                      "sub/old.bundle"})
        WriteFile(env.downloadData() / name, "x");
    WriteFile(env.playerData() / "shipped.bundle", "s");

    auto clear = Versions::ClearAsync();
    ASSERT_TRUE(Run(clear));
    EXPECT_EQ(clear->status, OperationStatus::Success);
    // sub/old.bundle is listed nowhere and survives only because files inside subfolders are not
    // considered.
    for (auto kept : {"kx", "kx.version", "keep.bundle", "sub/deep.bundle", "sub/old.bundle"})
        EXPECT_TRUE(fs::exists(env.downloadData() / kept)) << kept;
    EXPECT_FALSE(fs::exists(env.downloadData() / "stale.bundle"));
    // The built-in manifest's listing does not protect a copy in the download directory; the copy
    // in the player data has to remain.
    EXPECT_FALSE(fs::exists(env.downloadData() / "shipped.bundle"));
    EXPECT_TRUE(fs::exists(env.playerData() / "shipped.bundle"));
}

} // namespace
} // namespace kx
