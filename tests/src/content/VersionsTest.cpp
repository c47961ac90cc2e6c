/*
 * Exercises the static Versions registry and the loading built on it. Manifests made in memory are
 * registered as built-in or downloaded, which decides how a bundle name resolves: to the player
 * data, to the download directory or to a URL. The first group of tests covers that lookup, short
 * names, replacement and the factories. The BundleLoadTest group then loads real bundles and raw
 * files from disk, from inside a zip package and over HTTP. Such loads are reference counted and
 * advance by ticks, so those tests tick until an item is done before checking it.
 */
#include "src/content/Versions.h"
#include "platform/engine/Application.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/TextAsset.h"
#include "src/content/Bundle.h"
#include "src/content/Crc32.h"
#include "src/content/Dependencies.h"
#include "src/content/EngineIO.h"
#include "src/content/ManifestFile.h"
#include "src/content/RawFile.h"
#include "src/content/SkiffInfo.h"
#include "tests/src/content/support/ContentTestEnv.h"
#include "tests/support/HttpServers.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::ReadFile;
using test::WriteFile;

// A manifest of bundles (name -> its asset paths), the first bundle depending on the others.
std::shared_ptr<Manifest>
MakeManifest(bool builtin, const std::vector<std::pair<std::string, std::vector<std::string>>>& bundles,
             int version = 1) {
    // Ids are positions: each is taken from the container's size just before the item is appended.
    // They restart at 0 in every manifest, so an id means something only together with its own
    // manifest.
    auto m = std::make_shared<Manifest>();
    m->includeInBuild = builtin;
    m->version = version;
    std::vector<int32_t> firstDeps; // the first bundle depends on every other
    for (const auto& [name, paths] : bundles) {
        auto info = std::make_shared<BundleInfo>();
        info->id = static_cast<int32_t>(m->bundles.size());
        info->name = name;
        std::vector<int32_t> held;
        for (const auto& path : paths) {
            AssetInfo asset;
            asset.id = static_cast<int32_t>(m->allAssetPaths.size());
            asset.bundle = info->id;
            // Collected for this bundle alone, then stored in the manifest's shared lists; the
            // bundle keeps only what lists.Add returns.
            held.push_back(asset.id);
            m->allAssetPaths.push_back(path);
            m->assets.push_back(asset);
        }
        info->assets = m->lists.Add(held);
        // For three bundles this collects ids 1 and 2; id 0 is left out so that the first bundle
        // does not depend on itself.
        if (info->id > 0) firstDeps.push_back(info->id);
        m->nameWithBundles[name] = info;
        m->bundles.push_back(info);
    }
    // The first bundle's dependencies can be set only after the loop, when the ids of the others
    // are known. An empty manifest has no first bundle to set.
    if (!m->bundles.empty()) m->bundles[0]->deps = m->lists.Add(firstDeps);
    // Called last, once the bundles, assets and paths it works from are complete.
    m->Remapping();
    return m;
}

// Base for the registry tests; manifests enter Versions through Register rather than through files
// on disk.
class VersionsTest : public ::testing::Test {
protected:
    test::ContentTestEnv env;
    engine::LogCapture log;

    // The two kinds get different paths, so a built-in and a downloaded manifest may share a file
    // name and stay registered side by side. Registering the same kind and name again replaces the
    // earlier one.
    void Register(const std::string& file, std::shared_ptr<Manifest> m) {
        Versions::Load((m->includeInBuild ? env.root() / "cache" / file : env.downloadData() / file).string(),
                       m);
    }
};

TEST_F(VersionsTest, ResolvesBuiltinThenDownloadedThenUrlAndCaches) {
    Versions::DownloadURL = "http://content.test/";
    Register("kx", MakeManifest(true, {{"a.bundle", {"Assets/a.txt"}}}));
    Register("kx",
             MakeManifest(
                 false, {{"a.bundle", {"Assets/a.txt"}}, {"b.bundle", {"Assets/b.txt"}}, {"c.bundle", {}}}));
    WriteFile(env.downloadData() / "c.bundle", "c");

    // Both manifests list a.bundle and the built-in one wins. The test writes no such file, so the
    // answer rests on the listing.
    EXPECT_EQ(Versions::GetBundlePathOrURL("a.bundle"), (env.playerData() / "a.bundle").string());
    EXPECT_EQ(Versions::GetBundlePathOrURL("c.bundle"), (env.downloadData() / "c.bundle").string());
    // Listed but not on disk, so it resolves to the server; a name that no manifest lists ends up
    // there as well.
    EXPECT_EQ(Versions::GetBundlePathOrURL("b.bundle"), "http://content.test/Android/b.bundle");
    EXPECT_EQ(Versions::GetBundlePathOrURL("none.bundle"), "http://content.test/Android/none.bundle");

    // The file appears after the lookup above has stored its answer, so the stored URL must still
    // be returned.
    WriteFile(env.downloadData() / "b.bundle", "b");
    EXPECT_EQ(Versions::GetBundlePathOrURL("b.bundle"), "http://content.test/Android/b.bundle"); // cached
    Versions::SetBundlePathOrURl("b.bundle", "/somewhere/b.bundle");
    EXPECT_EQ(Versions::GetBundlePathOrURL("b.bundle"), "/somewhere/b.bundle");

    Versions::ClearDownloadData();
    EXPECT_TRUE(fs::is_directory(env.downloadData()));
    EXPECT_TRUE(fs::is_empty(env.downloadData()));
    // Clearing must also have dropped the stored "/somewhere" path; with the file gone, the lookup
    // arrives at the URL again.
    EXPECT_EQ(Versions::GetBundlePathOrURL("b.bundle"), "http://content.test/Android/b.bundle");
}

TEST_F(VersionsTest, GetDownloadURLOverrideAndPlatformFolders) {
    Versions::DownloadURL = "http://h/";
    // An empty answer from the hook means that the default URL, built from DownloadURL and the
    // platform folder, is used.
    Versions::getDownloadURL = [](const std::string& file) {
        return file == "special" ? "http://other/s" : "";
    };
    EXPECT_EQ(Versions::GetDownloadURL("special"), "http://other/s");
    EXPECT_EQ(Versions::GetDownloadURL("x"), "http://h/Android/x");

    struct Case {
        engine::RuntimePlatform platform;
        const char* name;
        const char* protocol;
    };
    using P = engine::RuntimePlatform;
    // The editors have no platform folder of their own, yet they still get the file protocol of
    // their operating system.
    for (auto c :
         {Case{P::Android, "Android", ""}, Case{P::IPhonePlayer, "iOS", "file://"},
          Case{P::WindowsPlayer, "Windows", "file:///"}, Case{P::WindowsEditor, "Unsupported", "file:///"},
          Case{P::OSXEditor, "Unsupported", "file://"}, Case{P::WebGLPlayer, "WebGL", ""},
          Case{P::LinuxPlayer, "Unsupported", ""}}) {
        engine::Application::SetPlatform(c.platform);
        // Cleared so that the name checked below comes from this pass and not from the previous
        // row.
        Versions::PlatformName.clear();
        Versions::InitializeOnLoad();
        EXPECT_EQ(Versions::PlatformName, c.name);
        EXPECT_EQ(Versions::LocalProtocol, c.protocol);
    }
    // The platform left over from the loop's last row, LinuxPlayer, supplies the "Unsupported"
    // folder.
    EXPECT_EQ(Versions::GetDownloadURL("x"), "http://h/Unsupported/x");
    EXPECT_EQ(Versions::GetPlayerDataURL("kx"), Versions::PlayerDataPath + "/kx");
}

TEST_F(VersionsTest, ShortNamesKeepTheFirstAndWarnOncePerConflict) {
    // The short name is the file name without its extension; an empty string leaves the asset
    // without one.
    Versions::customLoadPath = [](const std::string& path) {
        return path.starts_with("Assets/Skip") ? std::string() : std::string(fs::path(path).stem());
    };
    Register("one", MakeManifest(false, {{"a", {"Assets/UI/Logo.png", "Assets/Skip/x.txt"}}}));
    // Both paths shorten to "Logo", but only Assets/Other/Logo.png conflicts. Assets/UI/Logo.png
    // is the path already stored under that name, so a single warning is expected.
    Register("two", MakeManifest(false, {{"b", {"Assets/Other/Logo.png", "Assets/UI/Logo.png"}}}));
    EXPECT_EQ(Versions::nameWithPaths.size(), 1u);
    EXPECT_TRUE(log.Contains("Addressable Asset Assets/UI/Logo.png by Logo"));
    EXPECT_EQ(log.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(log.Contains("Logo already exist Assets/UI/Logo.png", engine::LogType::Warning));

    std::string path = "Logo";
    // GetAsset takes the path by reference and rewrites the short name to the full path, so a
    // variable is needed here.
    auto asset = Versions::GetAsset(path);
    EXPECT_EQ(path, "Assets/UI/Logo.png");
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->bundle, 0);
}

TEST_F(VersionsTest, SamePathRegisteredTwiceKeepsItsEntryAndId) {
    Register("one", MakeManifest(false, {{"a", {"Assets/a.txt"}}}, 1));
    Register("two", MakeManifest(false, {{"b", {"Assets/b.txt"}}}, 2));
    auto replacement = MakeManifest(false, {{"c", {"Assets/c.txt"}}}, 3);
    replacement->name = "one"; // a replacement keeps the name its loader gave it
    Register("one", replacement);
    ASSERT_EQ(Versions::Manifests.size(), 2u);
    // The replacement takes over the position and id of the manifest it replaces, while the
    // version changes from 1 to 3.
    EXPECT_EQ(Versions::Manifests[0]->id, 0);
    EXPECT_EQ(Versions::Manifests[0]->version, 3);
    EXPECT_EQ(Versions::ManifestsVersion(), "one-server-3\ntwo-server-2");
    EXPECT_EQ(SkiffInfo::GetVersion(), "2");
}

TEST_F(VersionsTest, BundlesWithGroupsLeaveOutBuiltinNames) {
    Register("kx", MakeManifest(true, {{"same", {}}, {"old", {}}}));
    Register("kx", MakeManifest(false, {{"same", {}}, {"new", {}}}));
    // No groups are passed, so nothing is filtered by group. "same" drops out because the built-in
    // manifest lists it too, and "old" exists only there, which leaves "new".
    auto bundles = Versions::GetBundlesWithGroups({});
    ASSERT_EQ(bundles.size(), 1u);
    EXPECT_EQ(bundles[0]->name, "new");
}

TEST_F(VersionsTest, DependenciesComeFromTheLastManifestWithTheAsset) {
    // Both manifests contain the asset but place it in differently named bundles, so the returned
    // name shows which manifest answered.
    Register("kx", MakeManifest(true, {{"old", {"Assets/a.txt"}}}));
    Register("kx", MakeManifest(false, {{"new", {"Assets/a.txt"}}, {"dep", {}}}));
    BundleInfoPtr bundle;
    std::vector<BundleInfoPtr> deps;
    ASSERT_TRUE(Versions::GetDependencies("Assets/a.txt", bundle, deps));
    EXPECT_EQ(bundle->name, "new");
    ASSERT_EQ(deps.size(), 1u);
    EXPECT_EQ(deps[0]->name, "dep");
    // The outputs still hold the previous result at this point; a failed lookup must reset the
    // bundle to null instead of leaving "new" in it.
    EXPECT_FALSE(Versions::GetDependencies("Assets/none.txt", bundle, deps));
    EXPECT_EQ(bundle, nullptr);
    // The path is in two manifests but must be listed once.
    EXPECT_EQ(Versions::GetAllAssetPaths(), std::vector<std::string>{"Assets/a.txt"});
}

TEST_F(VersionsTest, FactoriesCheckTheirArguments) {
    // Empty paths are refused with an exception at creation, not with a failed item later.
    EXPECT_THROW(Versions::CreateAsset("", typeid(int)), ArgumentException);
    EXPECT_THROW(Versions::CreateScene("", false), ArgumentException);
    EXPECT_THROW(Versions::CreateManifest("", true), ArgumentException);
    auto file = Versions::CreateManifest("KX", false);
    EXPECT_EQ(file->name, "kx");
    // The flag selects the concrete type: false gives the downloading manifest file, true the
    // built-in one.
    EXPECT_NE(std::dynamic_pointer_cast<DownloadManifestFile>(file), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<BuiltinManifestFile>(Versions::CreateManifest("kx", true)), nullptr);
    // Records the path it receives, so the test can tell that CreateScene resolved the short name
    // before calling the hook.
    Versions::FuncCreateScene = [](const std::string& path, bool) {
        auto item = std::make_shared<Dependencies>();
        item->pathOrURL = path;
        return item;
    };
    Versions::nameWithPaths["Login"] = "Assets/Scenes/Login.scene";
    EXPECT_EQ(Versions::CreateScene("Login", true)->pathOrURL, "Assets/Scenes/Login.scene");
}

// Adds real bundle files to the registry fixture, for tests that open what a name resolves to.
class BundleLoadTest : public VersionsTest {
protected:
    // Writes a bundle with one text asset whose content is derived from its path, so a loaded text
    // identifies its source. The manifest entry has to be registered separately.
    void Builtin(const std::string& name, const std::string& asset) {
        test::MakeBundle(env.playerData() / name, {{asset, "content of " + asset}});
    }
};

TEST_F(BundleLoadTest, DependenciesLoadLocalBundlesAndReleaseThemOnUnload) {
    Builtin("main.bundle", "Assets/a.txt");
    Builtin("dep.bundle", "Assets/d.txt");
    // The first bundle depends on the second, so asking for the asset in main.bundle must load
    // both.
    Register("kx", MakeManifest(true, {{"main.bundle", {"Assets/a.txt"}}, {"dep.bundle", {"Assets/d.txt"}}}));

    auto deps = std::make_shared<Dependencies>();
    deps->pathOrURL = "Assets/a.txt";
    deps->Load();
    ASSERT_TRUE(env.TickUntil([&] { return deps->isDone(); }));
    ASSERT_EQ(deps->status, LoadableStatus::SuccessToLoad) << deps->error;
    ASSERT_EQ(deps->bundles.size(), 2u);
    EXPECT_NE(std::dynamic_pointer_cast<LocalBundle>(deps->bundle), nullptr);
    auto opened = ToEngineBundle(deps->bundle->assetBundle);
    ASSERT_NE(opened, nullptr);
    // Held through an engine::Ref, which can be tested after the object behind it has been
    // destroyed.
    engine::Ref<engine::TextAsset> text = opened->LoadAsset<engine::TextAsset>("Assets/a.txt");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text(), "content of Assets/a.txt");
    EXPECT_EQ(Bundle::Cache.size(), 2u);

    // Unload gives the references back; the bundles actually leave the cache during the next tick.
    deps->Unload();
    env.Tick();
    EXPECT_TRUE(Bundle::Cache.empty());
    EXPECT_TRUE(Bundle::Unused.empty());
    // Unloading a bundle unloads the engine bundle with the objects loaded from it.
    EXPECT_FALSE(opened->isLoaded());
    EXPECT_FALSE(text);
}

TEST_F(BundleLoadTest, BuiltinBundlesOpenFromInsideTheApplicationPackage) {
    auto staging = test::MakeTempDir("kx-bundles");
    test::MakeBundle(staging / "now.bundle", {{"Assets/now.txt", "now"}});
    test::MakeBundle(staging / "later.bundle", {{"Assets/later.txt", "later"}});
    auto package = env.root() / "game.apk";
    test::MakeZip(package, {{"assets/Bundles/now.bundle", ReadFile(staging / "now.bundle")},
                            {"assets/Bundles/later.bundle", ReadFile(staging / "later.bundle")}});
    // Deleted before anything is loaded, so the bytes can come only from the package.
    fs::remove_all(staging);
    Versions::PlayerDataPath = "jar:file://" + package.string() + "!/assets/Bundles";
    // absent.bundle is listed in the manifest but was not put into the zip, which produces the
    // failing case.
    auto m = MakeManifest(
        true,
        {{"now.bundle", {"Assets/now.txt"}}, {"later.bundle", {"Assets/later.txt"}}, {"absent.bundle", {}}});
    Register("kx", m);
    auto textOf = [](const std::shared_ptr<Bundle>& bundle, const char* asset) {
        auto* text = ToEngineBundle(bundle->assetBundle)->LoadAsset<engine::TextAsset>(asset);
        return text ? text->text() : "<none>";
    };

    // With true the load finishes inside the call, so the status is checked without a tick.
    auto now = Bundle::LoadInternal(m->bundles[0], true);
    ASSERT_EQ(now->status, LoadableStatus::SuccessToLoad) << now->error;
    EXPECT_EQ(textOf(now, "Assets/now.txt"), "now");

    // Both asynchronous loads are in flight together, and the failing one must not disturb the
    // other.
    auto later = Bundle::LoadInternal(m->bundles[1], false);
    auto absent = Bundle::LoadInternal(m->bundles[2], false);
    ASSERT_TRUE(env.TickUntil([&] { return later->isDone() && absent->isDone(); }));
    ASSERT_EQ(later->status, LoadableStatus::SuccessToLoad) << later->error;
    EXPECT_EQ(textOf(later, "Assets/later.txt"), "later");
    // A built-in bundle that cannot be opened ends with this text on the item, while the path goes
    // to the log.
    EXPECT_EQ(absent->error, "assetBundle == null");
    EXPECT_TRUE(log.Contains("Unable to open archive file: " + Versions::PlayerDataPath + "/absent.bundle"));
}

TEST_F(BundleLoadTest, BundleRetainedAgainStaysLoaded) {
    Builtin("main.bundle", "Assets/a.txt");
    auto m = MakeManifest(true, {{"main.bundle", {"Assets/a.txt"}}});
    Register("kx", m);
    auto bundle = Bundle::LoadInternal(m->bundles[0], true);
    EXPECT_EQ(bundle->status, LoadableStatus::SuccessToLoad);
    // Released and then loaded again before any tick, so the bundle is wanted once more by the
    // time the unused pass runs; that pass must leave it loaded and cached.
    bundle->Release();
    bundle->Load();
    env.Tick();
    EXPECT_EQ(bundle->status, LoadableStatus::SuccessToLoad);
    EXPECT_EQ(Bundle::Cache.count("main.bundle"), 1u);
}

TEST_F(BundleLoadTest, FailuresFinishWithTheirTexts) {
    Register("kx", MakeManifest(true, {{"../escape.bundle", {"Assets/e.txt"}}, {"missing.bundle", {}}}));
    auto deps = std::make_shared<Dependencies>();
    deps->pathOrURL = "Assets/nothing.txt";
    // An asset that no manifest knows fails inside Load, so the error is there without a tick.
    deps->Load();
    EXPECT_EQ(deps->error, "Dependencies not found");

    // The name would lead out of the content folder. It is refused before any file is opened,
    // hence a final status straight away even for an asynchronous load.
    auto escape = Bundle::LoadInternal(Versions::Manifests[0]->bundles[0], false);
    EXPECT_EQ(escape->status, LoadableStatus::FailedToLoad);
    EXPECT_EQ(escape->error, "Invalid bundle name \"../escape.bundle\"");
    auto missing = Bundle::LoadInternal(Versions::Manifests[0]->bundles[1], false);
    ASSERT_TRUE(env.TickUntil([&] { return missing->isDone(); }));
    EXPECT_EQ(missing->error, "assetBundle == null");
    // A null bundle is a caller's mistake and throws, whereas bad content is reported on the
    // returned item.
    EXPECT_THROW(Bundle::LoadInternal(nullptr, false), NullReferenceException);
}

TEST_F(BundleLoadTest, EmptyDownloadURLOpensUrlResolvedBundlesLocally) {
    auto m = MakeManifest(false, {{"remote.bundle", {}}});
    Register("kx", m);
    // remote.bundle is neither built in nor on disk, so it would normally be downloaded. Without a
    // base URL the loader must pick the local type instead.
    Versions::DownloadURL.clear();
    auto local = Bundle::LoadInternal(m->bundles[0], false);
    EXPECT_NE(std::dynamic_pointer_cast<LocalBundle>(local), nullptr);
}

TEST_F(BundleLoadTest, DownloadedBundleAnswersLaterLookupsLocally) {
    auto served = test::MakeTempDir("kx-served");
    test::MakeBundle(served / "Android" / "sub" / "remote.bundle", {{"Assets/r.txt", "remote"}});
    test::PythonHttpServer server(served);
    Versions::DownloadURL = server.url();
    auto bytes = ReadFile(served / "Android" / "sub" / "remote.bundle");
    auto m = MakeManifest(false, {{"sub/remote.bundle", {"Assets/r.txt"}}});
    // The downloaded bytes are checked against these two values, so they have to match the served
    // file.
    m->bundles[0]->size = bytes.size();
    m->bundles[0]->crc = ComputeCRC32(bytes);
    Register("kx", m);

    auto bundle = Bundle::LoadInternal(m->bundles[0], false);
    ASSERT_NE(std::dynamic_pointer_cast<DownloadBundle>(bundle), nullptr);
    // Unlike in the built-in cases, the name first resolves to the server.
    EXPECT_EQ(bundle->pathOrURL, server.url() + "Android/sub/remote.bundle");
    ASSERT_TRUE(env.TickUntil([&] { return bundle->isDone(); }));
    ASSERT_EQ(bundle->status, LoadableStatus::SuccessToLoad) << bundle->error;
    ASSERT_NE(ToEngineBundle(bundle->assetBundle), nullptr);
    EXPECT_EQ(ToEngineBundle(bundle->assetBundle)->LoadAsset<engine::TextAsset>("Assets/r.txt")->text(),
              "remote");
    // The worker made the missing "sub" folder inside the download data directory.
    EXPECT_EQ(ReadFile(env.downloadData() / "sub" / "remote.bundle"), bytes);
    // The lookup made while loading returned the URL; after the download the same name must give
    // the local file, so that later loads do not fetch it again.
    EXPECT_EQ(Versions::GetBundlePathOrURL("sub/remote.bundle"),
              (env.downloadData() / "sub" / "remote.bundle").string());
    // A bundle that still has to be downloaded cannot be loaded synchronously, so asking for that
    // throws.
    EXPECT_THROW(
        {
            auto m2 = MakeManifest(false, {{"other.bundle", {}}});
            Register("k2", m2);
            Bundle::LoadInternal(m2->bundles[0], true);
        },
        InvalidOperationException);
    fs::remove_all(served);
}

TEST_F(BundleLoadTest, DownloadedBundleFailingItsCheckIsNotKept) {
    auto served = test::MakeTempDir("kx-served");
    test::MakeBundle(served / "Android" / "bad.bundle", {{"Assets/r.txt", "remote"}});
    test::PythonHttpServer server(served);
    Versions::DownloadURL = server.url();
    auto m = MakeManifest(false, {{"bad.bundle", {"Assets/r.txt"}}});
    // The size is correct, so the transfer can be rejected only for its CRC, which is set to a
    // wrong value next.
    m->bundles[0]->size = fs::file_size(served / "Android" / "bad.bundle");
    m->bundles[0]->crc = 1;
    Register("kx", m);

    auto bundle = Bundle::LoadInternal(m->bundles[0], false);
    ASSERT_TRUE(env.TickUntil([&] { return bundle->isDone(); }));
    // Failed, its reference given back and unloaded by the same pass.
    EXPECT_EQ(bundle->status, LoadableStatus::Unloaded);
    // The error must name the expected CRC, which is the 1 set above.
    EXPECT_NE(bundle->error.find("不符合期望 1"), std::string::npos) << bundle->error;
    EXPECT_TRUE(Bundle::Cache.empty());
    EXPECT_EQ(bundle->assetBundle, nullptr);
    // Neither the file nor a local path may remain, otherwise a later lookup would open the
    // rejected bytes.
    EXPECT_FALSE(fs::exists(env.downloadData() / "bad.bundle"));
    EXPECT_EQ(Versions::GetBundlePathOrURL("bad.bundle"), server.url() + "Android/bad.bundle");
    fs::remove_all(served);
}

TEST_F(BundleLoadTest, RawFileIsCopiedOnceIntoDownloadData) {
    WriteFile(env.playerData() / "raw" / "Config.json", "{\"a\":1}");
    auto m = MakeManifest(true, {{"raw/Config.json", {"Assets/Config.json"}}});
    // The JSON text is 7 bytes long; size and CRC describe the file in the player data that is to
    // be copied.
    m->bundles[0]->size = 7;
    m->bundles[0]->crc = ComputeCRC32(std::string("{\"a\":1}"));
    Register("kx", m);

    int calls = 0;
    auto file = RawFile::LoadAsync("Assets/Config.json");
    // Added right after the load starts, so it is in place before the first tick.
    file->completed.Add([&](RawFile&) { ++calls; });
    ASSERT_TRUE(env.TickUntil([&] { return file->isDone(); }));
    EXPECT_EQ(file->status, LoadableStatus::SuccessToLoad) << file->error;
    // One more tick after completion would reveal a second notification.
    env.Tick();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(ReadFile(env.downloadData() / "raw" / "Config.json"), "{\"a\":1}");
    // Asking again returns the very same object, so the file is not copied twice.
    EXPECT_EQ(RawFile::LoadAsync("Assets/Config.json"), file);

    auto absent = RawFile::LoadAsync("Assets/none.json");
    EXPECT_EQ(absent->error, "File not found.");

    // Only on a plain http server elsewhere: refused, nothing fetched.
    Versions::DownloadURL = "http://content.invalid/";
    // Registered as not built in, so the raw file has to come from the server and the refusal is
    // reached.
    Register("server", MakeManifest(false, {{"raw/Remote.json", {"Assets/Remote.json"}}}));
    auto remote = RawFile::LoadAsync("Assets/Remote.json");
    // The refusal arrives as an ordinary failure on the item, through the same ticking as a
    // successful load.
    ASSERT_TRUE(env.TickUntil([&] { return remote->isDone(); }));
    EXPECT_TRUE(remote->error.starts_with("Refused to fetch http://content.invalid/Android/raw/Remote.json"))
        << remote->error;
    EXPECT_FALSE(fs::exists(env.downloadData() / "raw" / "Remote.json"));
}

} // namespace
} // namespace kx
