#include "src/content/VersionOperations.h"
#include "platform/engine/LogCapture.h"
#include "src/content/Crc32.h"
#include "src/content/ManifestFile.h"
#include "src/content/Versions.h"
#include "tests/src/content/support/ContentTestEnv.h"
#include "tests/support/HttpServers.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

using test::MakeManifest;

class VersionOperationsTest : public ::testing::Test {
protected:
    test::ContentTestEnv env;
    engine::LogCapture log;

    template <class Op> bool Run(const std::shared_ptr<Op>& op) {
        return env.TickUntil([&] { return op->isDone(); });
    }
    void RegisterDownloaded(const std::string& name, std::shared_ptr<Manifest> m) {
        m->includeInBuild = false;
        Versions::Load(Versions::GetDownloadDataPath(name), m);
    }
};

TEST_F(VersionOperationsTest, BuiltinManifestIsCopiedOnceThenNothingToUpdate) {
    fs::create_directories(env.playerData());
    MakeManifest(3, {{"a.bundle", "aaa"}}).Save(env.playerData() / "kx");
    auto first = Versions::InitializeAsync({"KX"});
    ASSERT_TRUE(Run(first));
    EXPECT_EQ(first->status, OperationStatus::Success) << first->error;
    ASSERT_EQ(Versions::Manifests.size(), 1u);
    EXPECT_TRUE(Versions::Manifests[0]->includeInBuild);
    EXPECT_EQ(Versions::Manifests[0]->name, "kx");
    EXPECT_TRUE(log.Contains("Read kx with version 3 crc "));
    EXPECT_FALSE(log.Contains("nothing to update"));

    auto second = Versions::InitializeAsync({"KX"});
    ASSERT_TRUE(Run(second));
    EXPECT_TRUE(log.Contains("Skip to download kx, because nothing to update."));
    EXPECT_EQ(Versions::Manifests.size(), 1u);
    // The files were released and leave through the unused pass; the manifest stays.
    env.Tick();
    EXPECT_TRUE(ManifestFile::Unused.empty());
}

TEST_F(VersionOperationsTest, InitializeReportsEveryFailedManifest) {
    auto op = Versions::InitializeAsync({"absent", "../up"});
    ASSERT_TRUE(Run(op));
    EXPECT_EQ(op->status, OperationStatus::Failed);
    EXPECT_NE(
        op->error.find("Failed to load " + Versions::GetPlayerDataURL("absent") + " with Cannot open"),
        std::string::npos)
        << op->error;
    EXPECT_NE(op->error.find("\nFailed to load  with Invalid manifest name \"../up\""), std::string::npos)
        << op->error;
    EXPECT_TRUE(Versions::Manifests.empty());
}

class ServerManifestTest : public VersionOperationsTest {
protected:
    fs::path served = test::MakeTempDir("kx-served");
    std::unique_ptr<test::PythonHttpServer> server;
    ServerManifestTest() {
        server = std::make_unique<test::PythonHttpServer>(served);
        Versions::DownloadURL = server->url();
    }
    ~ServerManifestTest() override {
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
    EXPECT_EQ(std::ranges::count(log.texts(), manifestDownloaded), 1);

    log.Clear();
    auto second = Versions::UpdateAsync({"kx"});
    ASSERT_TRUE(Run(second));
    EXPECT_EQ(second->status, OperationStatus::Success);
    EXPECT_TRUE(log.Contains("Skip to download kx, because nothing to update."));
    EXPECT_EQ(std::ranges::count(log.texts(), manifestDownloaded), 0);
    EXPECT_EQ(std::ranges::count(log.texts(), manifestDownloaded + ".version"), 1);
    EXPECT_EQ(log.Count(engine::LogType::Error), 0u);
}

TEST_F(ServerManifestTest, MalformedServerFilesFailTheUpdateCleanly) {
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
            WriteFile(served / "Android" / "kx.version",
                      "1,1," + std::to_string(ComputeCRC32(std::string(c.manifest))));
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
    auto op = Versions::UpdateAsync({"kx"});
    ASSERT_TRUE(Run(op));
    EXPECT_EQ(op->status, OperationStatus::Failed);
    EXPECT_NE(op->error.find("404"), std::string::npos) << op->error;
}

TEST_F(VersionOperationsTest, SkipUpdateFinishesAtOnce) {
    Versions::SkipUpdate = true;
    RegisterDownloaded("kx", std::make_shared<Manifest>(MakeManifest(1, {{"a.bundle", "aaa"}})));
    auto update = Versions::UpdateAsync({"kx"});
    auto size = Versions::GetDownloadSizeAsync();
    env.Tick();
    EXPECT_EQ(update->status, OperationStatus::Success);
    EXPECT_EQ(size->status, OperationStatus::Success);
    EXPECT_TRUE(size->result.empty());
}

TEST_F(VersionOperationsTest, SizeQueryCountsMissingAndShortFilesOnce) {
    Versions::DownloadURL = "http://content.test/";
    auto builtin = std::make_shared<Manifest>(MakeManifest(1, {{"shipped.bundle", "s"}}));
    builtin->includeInBuild = true;
    Versions::Load((env.root() / "cache" / "kx").string(), builtin);
    RegisterDownloaded("kx", std::make_shared<Manifest>(MakeManifest(2, {{"shipped.bundle", "new"},
                                                                         {"present.bundle", "12345"},
                                                                         {"short.bundle", "12345"},
                                                                         {"missing.bundle", "1234567"}})));
    RegisterDownloaded("extra", std::make_shared<Manifest>(MakeManifest(1, {{"missing.bundle", "1234567"}})));
    WriteFile(env.downloadData() / "present.bundle", "abcde");
    WriteFile(env.downloadData() / "short.bundle", "123");

    auto size = Versions::GetDownloadSizeAsync();
    EXPECT_EQ(size->count(), 4);
    ASSERT_TRUE(Run(size));
    ASSERT_EQ(size->result.size(), 2u);
    EXPECT_EQ(size->result[0].savePath, Versions::GetDownloadDataPath("short.bundle"));
    EXPECT_EQ(size->result[0].url, "http://content.test/Android/short.bundle");
    EXPECT_EQ(size->result[0].crc, ComputeCRC32(std::string("12345")));
    EXPECT_EQ(size->result[1].savePath, Versions::GetDownloadDataPath("missing.bundle"));
    EXPECT_EQ(size->totalSize, 12u);
    EXPECT_EQ(size->current(), "");
}

TEST_F(VersionOperationsTest, ClearDeletesOnlyUnlistedTopLevelFiles) {
    RegisterDownloaded(
        "kx", std::make_shared<Manifest>(MakeManifest(1, {{"keep.bundle", "k"}, {"sub/deep.bundle", "d"}})));
    auto builtin = std::make_shared<Manifest>(MakeManifest(1, {{"shipped.bundle", "s"}}));
    builtin->includeInBuild = true;
    Versions::Load((env.root() / "cache" / "kx").string(), builtin);
    for (auto name : {"kx", "kx.version", "keep.bundle", "stale.bundle", "shipped.bundle", "sub/deep.bundle",
                      "sub/old.bundle"})
        WriteFile(env.downloadData() / name, "x");
    WriteFile(env.playerData() / "shipped.bundle", "s");

    auto clear = Versions::ClearAsync();
    ASSERT_TRUE(Run(clear));
    EXPECT_EQ(clear->status, OperationStatus::Success);
    for (auto kept : {"kx", "kx.version", "keep.bundle", "sub/deep.bundle", "sub/old.bundle"})
        EXPECT_TRUE(fs::exists(env.downloadData() / kept)) << kept;
    EXPECT_FALSE(fs::exists(env.downloadData() / "stale.bundle"));
    EXPECT_FALSE(fs::exists(env.downloadData() / "shipped.bundle"));
    EXPECT_TRUE(fs::exists(env.playerData() / "shipped.bundle"));
}

} // namespace
} // namespace kx
