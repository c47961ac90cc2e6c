/*
 * Plays a whole content update from end to end: kxpack builds version 1 into the player data and
 * version 2 into a served directory, and a frame task downloads the difference over HTTP. The test
 * ticks the engine loop until the task finishes, then compares the files on disk with both
 * manifests. It ends by loading a changed script through the content system, which shows that the
 * downloaded bundle is the one in use. The server must be up and DownloadURL set before the flow
 * starts.
 */
#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/TextAsset.h"
#include "src/content/Crc32.h"
#include "src/content/Dependencies.h"
#include "src/content/EngineIO.h"
#include "src/content/VersionOperations.h"
#include "src/content/Versions.h"
#include "tests/src/content/support/ContentTestEnv.h"
#include "tests/support/HttpServers.h"
#include "tests/tools/kxpack/KxpackRunner.h"

#include <gtest/gtest.h>

#include <set>

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::ReadFile;
using test::WriteFile;

// The update screen's sequence, as a frame task on the engine's loop.
class UpdateFlow : public engine::Behaviour {
public:
    std::vector<std::string> failures;
    // Members rather than locals of Run, so that the test can still inspect the operations after
    // the task has finished.
    std::shared_ptr<GetDownloadSize> size;
    std::shared_ptr<DownloadVersions> download;
    bool done = false;

    // Each operation is awaited before the next starts, since the later ones build on its outcome:
    // the download takes its list from the size query. A failure is only recorded and does not end
    // the task; the test stops ticking when it sees one.
    engine::FrameTask Run() {
        auto init = Versions::InitializeAsync({"KX"});
        co_await init;
        Check(*init);
        auto update = Versions::UpdateAsync({"KX"});
        co_await update;
        Check(*update);
        size = Versions::GetDownloadSizeAsync();
        co_await size;
        Check(*size);
        download = Versions::DownloadAsync(size->result);
        co_await download;
        Check(*download);
        auto clear = Versions::ClearAsync();
        co_await clear;
        Check(*clear);
        done = true;
    }

private:
    void Check(const Operation& op) {
        if (op.status != OperationStatus::Success) failures.push_back(op.error);
    }
};

// Paths are relative to dir and use forward slashes, so a nested file appears as "keep/note.txt".
// Directories themselves are left out.
std::set<std::string> FileNames(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file()) names.insert(entry.path().lexically_relative(dir).generic_string());
    return names;
}

TEST(ContentUpdate, BuiltinV1ToServerV2LeavesExactlyV2sNewFiles) {
    test::ContentTestEnv env;
    auto work = env.root() / "work";
    auto project = work / "project";
    WriteFile(project / "Assets" / "ResSource" / "UI" / "logo.png", "logo v1");
    WriteFile(project / "Assets" / "ResSource" / "Config" / "TipsConfig.json", "{\"tips\": 1}");
    WriteFile(project / "Assets" / "ResSource" / "Lua" / "Main.lua.txt", "print('v1')");
    auto pack = [&](const std::string& args) {
        auto run = test::RunKxpack("content " + Quote(project.string()) + " " + args);
        EXPECT_EQ(run.exitCode, 0) << run.output;
    };
    pack(Quote(env.playerData().string()) + " --name KX --version 1 --layout builtin");

    // Version 2 changes the Lua script and adds a map. The logo and the tips stay as they were, so
    // their bundles should not be downloaded.
    WriteFile(project / "Assets" / "ResSource" / "Lua" / "Main.lua.txt", "print('v2')");
    WriteFile(project / "Assets" / "ResSource" / "Maps" / "m1.json", "{\"map\": 1}");
    auto served = work / "served";
    pack(Quote(served.string()) + " --name KX --version 2");
    test::PythonHttpServer server(served);
    Versions::DownloadURL = server.url();

    // Left behind by an older version: a stale bundle at the top, and a folder that is never touched.
    WriteFile(env.downloadData() / "assets_ressource_lua_00000000.bundle", "stale");
    WriteFile(env.downloadData() / "keep" / "note.txt", "kept");

    auto* flow = engine::GameObject::Create("Flow")->AddComponent<UpdateFlow>();
    flow->StartTask(flow->Run());
    // Waiting for a failure as well as for success lets the next line report the operation's error
    // instead of a bare timeout.
    ASSERT_TRUE(env.TickUntil([&] { return flow->done || !flow->failures.empty(); }));
    ASSERT_TRUE(flow->failures.empty()) << flow->failures[0];

    Manifest v1, v2;
    v1.Load(env.playerData() / "kx");
    v2.Load(served / "Android" / "kx");
    std::set<std::string> expected = {"kx", "kx.version", "keep/note.txt"};
    // A bundle with changed content gets a new name, so a name that version 1 lacks marks
    // something to download. The stale bundle is not in the set and must therefore be gone after
    // the flow.
    for (const auto& bundle : v2.bundles)
        if (!v1.GetBundle(std::string_view(bundle->name))) expected.insert(bundle->name);
    // Three fixed names plus two bundles make 5. The check guards the comparison below against a
    // build that produced no difference, or too much of one.
    ASSERT_EQ(expected.size(), 5u); // the changed Lua bundle and the new Maps bundle
    EXPECT_EQ(FileNames(env.downloadData()), expected);
    for (const auto& name : expected) {
        // The manifest, the version file and the note are not bundles, so the lookup finds nothing
        // for them and they are skipped.
        if (auto bundle = v2.GetBundle(std::string_view(name))) {
            auto bytes = ReadFile(env.downloadData() / name);
            EXPECT_EQ(bytes.size(), bundle->size) << name;
            EXPECT_EQ(ComputeCRC32(bytes), bundle->crc) << name;
        }
    }
    // The downloaded manifest must match the served one byte for byte.
    EXPECT_EQ(ReadFile(env.downloadData() / "kx"), ReadFile(served / "Android" / "kx"));
    EXPECT_EQ(flow->download->progress, 1.0f);

    // Unchanged content comes from the package, changed content from the download data path.
    auto logo = v2.GetBundle(v2.GetAsset("Assets/ResSource/UI/logo.png")->bundle);
    auto lua = v2.GetBundle(v2.GetAsset("Assets/ResSource/Lua/Main.lua.txt")->bundle);
    EXPECT_EQ(Versions::GetBundlePathOrURL(logo->name), Versions::GetPlayerDataPath(logo->name));
    EXPECT_EQ(Versions::GetBundlePathOrURL(lua->name), Versions::GetDownloadDataPath(lua->name));

    // A second size query after the update must find nothing left to fetch.
    auto again = Versions::GetDownloadSizeAsync();
    ASSERT_TRUE(env.TickUntil([&] { return again->isDone(); }));
    EXPECT_TRUE(again->result.empty());

    // The engine opens the bundles the content system resolves: the changed script is v2's.
    auto script = std::make_shared<Dependencies>();
    script->pathOrURL = "Assets/ResSource/Lua/Main.lua.txt";
    script->Load();
    ASSERT_TRUE(env.TickUntil([&] { return script->isDone(); }));
    ASSERT_EQ(script->status, LoadableStatus::SuccessToLoad) << script->error;
    auto* main = ToEngineBundle(script->bundle->assetBundle)->LoadAsset<engine::TextAsset>(script->pathOrURL);
    ASSERT_TRUE(main);
    EXPECT_EQ(main->text(), "print('v2')");
}

} // namespace
} // namespace kx
