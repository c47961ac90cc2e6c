/*
 * Drives kxpack as a child process and checks its exit code, its messages and the files it leaves
 * on disk. The fixture writes a small project into a temporary directory, and a test packs it into
 * a sibling directory. Results are then read back the way a client would: load the manifest, look
 * up an asset by its full path, follow its `bundle` value to a bundle record, and open the file of
 * that name beside the manifest. Tests that need other input change the project or write rules
 * before they pack.
 */
#include "platform/engine/content/ApplicationPackage.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/ImageCodec.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"
#include "src/content/Crc32.h"
#include "src/content/Manifest.h"
#include "tests/src/content/support/ContentTestEnv.h"
#include "tests/tools/kxpack/KxpackRunner.h"

#include <gtest/gtest.h>

#include <map>

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::Quote;
using test::ReadFile;
using test::RunKxpack;
using test::WriteFile;

// Takes a snapshot keyed by path relative to `dir` with forward slashes, so trees in different
// places compare with ==, names and bytes together. Given out, the manifest is "Android/kx"; given
// out/Android, it is "kx". Empty directories do not show up, and a missing `dir` throws.
std::map<std::string, std::string> FilesIn(const fs::path& dir) {
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
        if (entry.is_regular_file())
            files[entry.path().lexically_relative(dir).generic_string()] = ReadFile(entry.path());
    return files;
}

// Gives one entry name per line, each ended by a newline that callers can match on. The exit
// status of unzip is not looked at: an archive it cannot read yields no entry names, and the
// caller's search then fails.
std::string ZipListing(const fs::path& zip) {
    std::string out;
    std::string command = "unzip -Z1 " + Quote(zip.string());
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        size_t n;
        while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

class KxpackTest : public ::testing::Test {
protected:
    fs::path dir = test::MakeTempDir("kx-kxpack");
    // Initialized from `dir`, so it has to stay declared after it. Outputs go beside this
    // directory because kxpack refuses to write inside the project.
    fs::path project = dir / "project";
    ~KxpackTest() override { fs::remove_all(dir); }

    // Four directories hold files directly: UI, UI/Icons, Lua and Assets itself. That gives the 5
    // assets in 4 bundles expected below; .hidden is a sixth file that must not be counted. Adding
    // a file here changes those totals.
    KxpackTest() {
        WriteFile(project / "Assets" / "UI" / "a.png", "png-a");
        WriteFile(project / "Assets" / "UI" / "b.png", "png-b");
        WriteFile(project / "Assets" / "UI" / "Icons" / "i.png", "icon");
        WriteFile(project / "Assets" / "Lua" / "Main.lua.txt", "print('hi')");
        WriteFile(project / "Assets" / "root.txt", "root");
        WriteFile(project / "Assets" / ".hidden", "not content");
    }

    // The version is fixed at 4, so a second run into an `out` that already holds a manifest is
    // refused unless `extra` has --force. `extra` goes in unquoted, which lets it carry several
    // options, but paths inside it need Quote.
    test::KxpackRun Pack(const fs::path& out, const std::string& extra = "") {
        return RunKxpack("content " + Quote(project.string()) + " " + Quote(out.string()) +
                         " --name KX --version 4 " + extra);
    }
};

TEST_F(KxpackTest, PacksOneBundlePerDirectoryWithAManifest) {
    auto run = Pack(dir / "out");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("5 assets in 4 bundles"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("[4/4] "), std::string::npos) << run.output; // progress per bundle
    auto content = dir / "out" / "Android";
    Manifest m;
    // The name was passed as KX, yet the manifest is looked up as kx, as is its version file
    // further down.
    m.Load(content / "kx");
    EXPECT_EQ(m.version, 4);
    ASSERT_EQ(m.bundles.size(), 4u);
    for (const auto& path : {"Assets/Lua/Main.lua.txt", "Assets/UI/a.png", "Assets/UI/b.png",
                             "Assets/UI/Icons/i.png", "Assets/root.txt"}) {
        const AssetInfo* asset = m.GetAsset(path);
        ASSERT_NE(asset, nullptr) << path;
        auto bundle = m.GetBundle(asset->bundle);
        ASSERT_NE(bundle, nullptr);
        // Without rules a bundle name is flat even for a nested directory such as Assets/UI/Icons,
        // so each bundle lies directly beside the manifest.
        EXPECT_EQ(bundle->name.find('/'), std::string::npos);
        // The newline makes the match reach the end of the entry name. Without it,
        // "Assets/UI/a.png" would also be found in an entry called "Assets/UI/a.png.bak".
        EXPECT_NE(ZipListing(content / bundle->name).find(std::string(path) + "\n"), std::string::npos)
            << path;
    }
    // Files of one directory share a bundle, so both lookups must give the same record. The name
    // is the lowercased directory with underscores, then a part that follows the content, then
    // .bundle.
    auto ui = m.GetBundle(m.GetAsset("Assets/UI/a.png")->bundle);
    EXPECT_EQ(ui, m.GetBundle(m.GetAsset("Assets/UI/b.png")->bundle));
    EXPECT_TRUE(ui->name.starts_with("assets_ui_"));
    EXPECT_TRUE(ui->name.ends_with(".bundle"));
    // Size and checksum must describe the finished file, byte for byte, since they are compared
    // with what is read back from disk.
    for (const auto& bundle : m.bundles) {
        auto bytes = ReadFile(content / bundle->name);
        EXPECT_EQ(bundle->size, bytes.size());
        EXPECT_EQ(bundle->crc, ComputeCRC32(bytes));
    }
    // The version file describes the manifest file itself: version, byte size and CRC-32 in
    // decimal, separated by commas. The whole content is compared, so even a trailing newline
    // would fail.
    auto manifestBytes = ReadFile(content / "kx");
    EXPECT_EQ(ReadFile(content / "kx.version"), "4," + std::to_string(manifestBytes.size()) + "," +
                                                    std::to_string(ComputeCRC32(manifestBytes)));
}

TEST_F(KxpackTest, SameInputGivesTheSameBytesAndAChangeRenamesOnlyItsBundle) {
    ASSERT_EQ(Pack(dir / "one").exitCode, 0);
    // The builtin layout writes straight into the output directory, with no platform directory,
    // which is why dir/two is compared with dir/one/Android. The comparison includes the manifest
    // and version file, so a timestamp or output path written into any of them would break it.
    ASSERT_EQ(Pack(dir / "two", "--layout builtin").exitCode, 0);
    auto one = FilesIn(dir / "one" / "Android");
    EXPECT_EQ(one, FilesIn(dir / "two"));

    WriteFile(project / "Assets" / "Lua" / "Main.lua.txt", "print('changed')");
    ASSERT_EQ(Pack(dir / "three").exitCode, 0);
    auto three = FilesIn(dir / "three" / "Android");
    std::vector<std::string> onlyInOne, onlyInThree;
    // A bundle found under the same name in both runs must have the same bytes. The manifest and
    // version file keep their names while their content may change, so they are left out of the
    // byte comparison.
    for (const auto& [name, bytes] : one) {
        if (!three.contains(name)) {
            onlyInOne.push_back(name);
        } else if (name.ends_with(".bundle")) {
            EXPECT_EQ(three[name], bytes) << name;
        }
    }
    for (const auto& [name, bytes] : three)
        if (!one.contains(name)) onlyInThree.push_back(name);
    // One edited Lua file swaps exactly one name for another: the old assets_lua_ bundle is
    // missing from the new output and a new one takes its place. The other directories keep their
    // names because their content did not change.
    ASSERT_EQ(onlyInOne.size(), 1u);
    ASSERT_EQ(onlyInThree.size(), 1u);
    EXPECT_TRUE(onlyInOne[0].starts_with("assets_lua_"));
    EXPECT_TRUE(onlyInThree[0].starts_with("assets_lua_"));
}

TEST_F(KxpackTest, RulesGroupFoldersAndBundles) {
    // A rule's folder takes in its subfolders, so UI/Icons/i.png lands in "ui/all", and a trailing
    // slash as in "Assets/Lua/" is accepted. Here "deps" and "groups" refer to bundles by rule
    // name, not by the longer file name.
    WriteFile(dir / "rules.json", R"({
        "bundles": [{"name": "ui/all", "folders": ["Assets/UI"], "deps": ["lua"]},
                    {"name": "lua", "folders": ["Assets/Lua/"]}],
        "groups": [{"name": "start", "bundles": ["lua"]}, {"name": "full", "bundles": ["ui/all", "lua"]}]
    })");
    auto run = Pack(dir / "out", "--rules " + Quote((dir / "rules.json").string()) + " --platform iOS");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    Manifest m;
    m.Load(dir / "out" / "iOS" / "kx");
    auto ui = m.GetBundle(m.GetAsset("Assets/UI/Icons/i.png")->bundle);
    auto lua = m.GetBundle(m.GetAsset("Assets/Lua/Main.lua.txt")->bundle);
    // Unlike the generated names, a slash in a rule's name is kept, so this bundle file sits in a
    // ui directory below the manifest.
    EXPECT_TRUE(ui->name.starts_with("ui/all_"));
    EXPECT_TRUE(fs::exists(dir / "out" / "iOS" / ui->name));
    // The rule name "lua" must have been resolved to the real bundle record, both for the
    // dependency and for the group.
    EXPECT_EQ(m.GetDependencies(*ui), std::vector<BundleInfoPtr>{lua});
    EXPECT_EQ(m.GetBundlesWithGroups({"start"}), std::vector<BundleInfoPtr>{lua});
    EXPECT_EQ(m.GetBundlesWithGroups({"full"}).size(), 2u);
}

TEST_F(KxpackTest, BundlesOpenInTheEngineAndLoadAssetsByFullPath) {
    // Two pixels of four bytes each. The length 8 is needed because the data contains zero bytes:
    // built from the literal alone, the string would end after the first byte.
    auto png = engine::EncodePng(2, 1, std::string("\xff\x00\x00\xff\x00\xff\x00\xff", 8));
    WriteFile(project / "Assets" / "UI" / "a.png", png);
    ASSERT_EQ(Pack(dir / "out").exitCode, 0);
    auto content = dir / "out" / "Android";
    Manifest m;
    m.Load(content / "kx");
    // Maps an asset path to the file name of its bundle. The path must be in the manifest, because
    // the lookup result is dereferenced directly.
    auto bundleOf = [&](const char* asset) { return m.GetBundle(m.GetAsset(asset)->bundle)->name; };

    auto ui = engine::AssetBundle::LoadFromFile((content / bundleOf("Assets/UI/a.png")).string());
    ASSERT_TRUE(ui);
    // The name stored inside the bundle lacks the content-dependent part that the file name has,
    // so it stays the same when assets change.
    EXPECT_EQ(ui->name(), "assets_ui.bundle");
    EXPECT_EQ(ui->GetAllAssetNames(), (std::vector<std::string>{"Assets/UI/a.png", "Assets/UI/b.png"}));
    auto* texture = ui->LoadAsset<engine::Texture2D>("Assets/UI/a.png");
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->width(), 2);
    EXPECT_EQ(texture->height(), 1);
    // Not an image: stored as a texture, it decodes to nothing rather than to a wrong asset.
    EXPECT_EQ(ui->LoadAsset<engine::TextAsset>("Assets/UI/a.png"), nullptr);

    auto lua = engine::AssetBundle::LoadFromFile((content / bundleOf("Assets/Lua/Main.lua.txt")).string());
    ASSERT_TRUE(lua);
    auto* main = lua->LoadAsset<engine::TextAsset>("Assets/Lua/Main.lua.txt");
    ASSERT_TRUE(main);
    EXPECT_EQ(main->text(), "print('hi')");
    // Unloading comes after the last use of `texture` and `main`, the raw pointers these bundles
    // handed out.
    ui->Unload(true);
    lua->Unload(true);
}

TEST_F(KxpackTest, AppAndBundleCommandsWriteWhatTheEngineOpens) {
    WriteFile(dir / "app" / "app.json", R"({"format": "kx.app/1", "scenes": [{"path": "Boot", "file": "Boot.scene"}]})");
    WriteFile(dir / "app" / "Boot.scene", R"({"format": "kx.scene/1", "objects": []})");
    WriteFile(dir / "app" / "assets" / "gameconfig.json", "{\"a\": 1}");
    auto package = dir / "game.kxapp";
    auto app = RunKxpack("app " + Quote((dir / "app").string()) + " " + Quote(package.string()));
    ASSERT_EQ(app.exitCode, 0) << app.output;
    std::string error;
    auto opened = engine::ApplicationPackage::Open(package, error);
    ASSERT_TRUE(opened) << error;
    EXPECT_TRUE(opened->isPackage());
    EXPECT_EQ(opened->Read("assets/gameconfig.json"), "{\"a\": 1}");

    // In a build file the bundle name is used as given, so the result is exactly lua.bundle. The
    // "Assets/Lua/" entry is relative to the source directory and expands to the files in it.
    WriteFile(dir / "build.json", R"({"format": "kx.bundlebuild/1",
        "bundles": [{"name": "lua.bundle", "assets": ["Assets/Lua/"]}]})");
    auto bundle = RunKxpack("bundle " + Quote((dir / "build.json").string()) + " " + Quote(project.string()) +
                            " " + Quote((dir / "bundles").string()));
    ASSERT_EQ(bundle.exitCode, 0) << bundle.output;
    auto lua = engine::AssetBundle::LoadFromFile((dir / "bundles" / "lua.bundle").string());
    ASSERT_TRUE(lua);
    EXPECT_EQ(lua->GetAllAssetNames(), std::vector<std::string>{"Assets/Lua/Main.lua.txt"});
    lua->Unload(true);
}

TEST_F(KxpackTest, HelpAndErrors) {
    struct Help {
        std::string args;
        const char* text;
    };
    for (const auto& h : std::vector<Help>{
             {"--help", "Usage: kxpack COMMAND ARGS..."},
             {"--help", "  content PROJECT_DIR OUT_DIR --name NAME --version N [options]"},
             {"--help", "  app APP_DIR PACKAGE_FILE"},
             {"--help", "  bundle BUILD.json SOURCE_DIR OUT_DIR"},
             {"content --help", "Usage: kxpack content PROJECT_DIR OUT_DIR"},
             {"app --help", "Usage: kxpack app APP_DIR PACKAGE_FILE"},
             {"bundle --help", "Usage: kxpack bundle BUILD.json SOURCE_DIR OUT_DIR"},
         }) {
        auto run = RunKxpack(h.args);
        EXPECT_EQ(run.exitCode, 0) << h.args;
        EXPECT_NE(run.output.find(h.text), std::string::npos) << h.args << "\n" << run.output;
    }

    // Exit code 2 stands for a command line that is itself wrong: an unknown option, a missing
    // value, "x1" as a version. Exit code 1 means the arguments parsed but the work failed, and
    // that includes "../kx" as a manifest name.
    struct Case {
        std::string args;
        int exitCode;
        const char* message;
    };
    // Cut off in the middle of an array, so it cannot be parsed; the bundle command and the
    // --rules option both use it. The other file is valid JSON that fails only when its group is
    // matched against the bundles.
    WriteFile(dir / "bad.json", "{\"bundles\": [");
    WriteFile(dir / "unknown.json", R"({"groups": [{"name": "g", "bundles": ["nope"]}]})");
    auto p = Quote(project.string()), out = Quote((dir / "o").string());
    for (const auto& c : std::vector<Case>{
             {"", 2, "kxpack: missing command"},
             {"pack", 2, "kxpack: unknown command 'pack'"},
             {"app " + p, 2, "kxpack app: app needs 2 arguments, not 1\nTry 'kxpack app --help'."},
             {"app " + p + " " + out, 1, "kxpack app: "},
             {"bundle " + Quote((dir / "bad.json").string()) + " " + p + " " + out, 1, "kxpack bundle: "},
             {"content " + p, 2, "needs PROJECT_DIR and OUT_DIR"},
             {"content " + p + " " + out + " --version 1", 2, "missing --name NAME"},
             {"content " + p + " " + out + " --name kx --version x1", 2,
              "--version must be a decimal integer"},
             {"content " + p + " " + out + " --name kx --version 1 --layout flat", 2,
              "--layout must be server or builtin"},
             {"content " + p + " " + out + " --name kx --version 1 --bogus", 2, "unknown option '--bogus'"},
             {"content " + p + " " + out + " --name kx --version", 2, "option --version needs a value"},
             {"content " + Quote((dir / "none").string()) + " " + out + " --name kx --version 1", 1,
              "No Assets folder"},
             {"content " + p + " " + out + " --name ../kx --version 1", 1, "Invalid manifest name"},
             {"content " + p + " " + out + " --name kx --version 1 --rules " +
                  Quote((dir / "bad.json").string()),
              1, "invalid JSON"},
             {"content " + p + " " + out + " --name kx --version 1 --rules " +
                  Quote((dir / "unknown.json").string()),
              1, "Group g names unknown bundle \"nope\""},
         }) {
        auto run = RunKxpack(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << c.args << "\n" << run.output;
    }
}

TEST_F(KxpackTest, OutputInsideTheProjectIsRefusedAndAFailedRunLeavesTheOutputAsItWas) {
    // An output under Assets would become input for the next run. The refusal has to come before
    // any directory is created, which the exists check below confirms.
    auto inside = Pack(project / "Assets" / "Out");
    EXPECT_EQ(inside.exitCode, 1);
    EXPECT_NE(inside.output.find("is inside the project"), std::string::npos) << inside.output;
    EXPECT_FALSE(fs::exists(project / "Assets" / "Out"));
    // The project directory itself counts as inside too.
    EXPECT_EQ(Pack(project).exitCode, 1);

    // Needed because Pack always passes version 4, while this test has to move on to version 5 in
    // the same output directory.
    auto packVersion = [&](int version, const std::string& extra = "") {
        return RunKxpack("content " + Quote(project.string()) + " " + Quote((dir / "out").string()) +
                         " --name KX --version " + std::to_string(version) + " " + extra);
    };
    ASSERT_EQ(packVersion(4).exitCode, 0);
    const auto before = FilesIn(dir / "out");
    // Fails once every bundle of the new version is written: the unknown dependency is found last.
    WriteFile(project / "Assets" / "UI" / "c.png", "png-c");
    // The added c.png gives the UI bundle new content, so a run that wrote directly to the output
    // would leave a trace there. The rule then fails on "nope", and the snapshot must still match
    // in names and bytes.
    WriteFile(dir / "rules.json", R"({"bundles": [{"name": "ui", "folders": ["Assets/UI"], "deps": ["nope"]}]})");
    auto failed = packVersion(5, "--rules " + Quote((dir / "rules.json").string()));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_NE(failed.output.find("names unknown bundle \"nope\""), std::string::npos) << failed.output;
    EXPECT_EQ(FilesIn(dir / "out"), before);
    // Looks for leftover working files beside the output directory, at the top level of `dir`
    // only.
    for (const auto& entry : fs::directory_iterator(dir))
        EXPECT_EQ(entry.path().filename().string().find(".kxpack"), std::string::npos) << entry.path();
    // A successful run adds the new version's files and keeps the old ones.
    ASSERT_EQ(packVersion(5).exitCode, 0);
    const auto after = FilesIn(dir / "out");
    // Keys start with the platform directory here, hence "/kx". The manifest and version file are
    // replaced by each version and are skipped; a bundle that has gone missing makes `at` throw,
    // which fails the test.
    for (const auto& [name, bytes] : before) {
        if (!name.ends_with("/kx") && !name.ends_with("kx.version")) {
            EXPECT_EQ(after.at(name), bytes) << name;
        }
    }
    // The UI bundle with c.png has a new name, so it is added next to the old one instead of
    // replacing it.
    EXPECT_GT(after.size(), before.size());
}

TEST_F(KxpackTest, LinksLeavingTheProjectAreLeftOut) {
    WriteFile(dir / "secret.txt", "outside the project");
    fs::create_symlink(dir / "secret.txt", project / "Assets" / "Lua" / "leak.txt");
    // A relative link resolves from the directory that holds it: Assets/Lua/../root.txt is
    // Assets/root.txt, inside the project, so this link is packed. The one above points at a file
    // beside the project.
    fs::create_symlink(fs::path("..") / "root.txt", project / "Assets" / "Lua" / "alias.txt");
    ASSERT_EQ(Pack(dir / "out").exitCode, 0);
    Manifest m;
    m.Load(dir / "out" / "Android" / "kx");
    EXPECT_EQ(m.GetAsset("Assets/Lua/leak.txt"), nullptr);
    ASSERT_NE(m.GetAsset("Assets/Lua/alias.txt"), nullptr);
    for (const auto& [name, bytes] : FilesIn(dir / "out"))
        EXPECT_EQ(bytes.find("outside the project"), std::string::npos) << name;
}

} // namespace
} // namespace kx

namespace kx {
namespace {

// Each kind of file the client reads is refused the way the client would, naming the file.
TEST_F(KxpackTest, RefusesContentTheClientWouldRefuseUnlessForced) {
    struct Bad {
        const char* path;
        const char* text;
        const char* message;
    };
    for (const auto& bad : std::vector<Bad>{
             {"Assets/Lua/Broken.lua.txt", "local a = 1\nlocal b = = 2\n",
              "Assets/Lua/Broken.lua.txt:2: unexpected symbol near '='"},
             {"Assets/Lua/Plain.lua", "function f(\n", "Assets/Lua/Plain.lua:2: "},
             {"Assets/UI/Login/Login_kelp.json", "{}", "Assets/UI/Login/Login_kelp.json: "},
             {"Assets/UI/KelpPackageData.json", "[1]", "Assets/UI/KelpPackageData.json: "},
             {"Assets/Scenes/A.scene", "{\"format\": \"kx.scene/1\",\n \"objects\": [}",
              "Assets/Scenes/A.scene:2: invalid JSON"},
             {"Assets/Scenes/B.scene", R"({"format": "kx.scene/2", "objects": []})",
              "Assets/Scenes/B.scene: \"format\" must be \"kx.scene/1\""},
             {"Assets/Scenes/C.scene", R"({"format": "kx.scene/1", "objects": [{"name": 1}]})",
              "Assets/Scenes/C.scene: objects[0]"},
             {"Assets/UI/Two.prefab", R"({"format": "kx.prefab/1", "objects": [{"name": "a"}, {"name": "b"}]})",
              "Assets/UI/Two.prefab: a template holds exactly one root object"},
         }) {
        SCOPED_TRACE(bad.path);
        WriteFile(project / bad.path, bad.text);
        auto refused = Pack(dir / "out");
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.output.find(bad.message), std::string::npos) << refused.output;
        EXPECT_FALSE(fs::exists(dir / "out" / "Android" / "kx"));
        // Removed so that the next case fails on its own file and not on this one.
        fs::remove(project / bad.path);
    }
    // What the client accepts passes.
    WriteFile(project / "Assets/Scenes/Ok.scene", R"({"format": "kx.scene/1", "objects": [{"name": "a"}]})");
    WriteFile(project / "Assets/UI/One.prefab", R"({"format": "kx.prefab/1", "objects": [{"name": "a"}]})");
    // Uses version 4 and the same `out` as the refused runs. It is accepted because none of them
    // left a manifest there to compare versions with.
    ASSERT_EQ(Pack(dir / "out").exitCode, 0);

    WriteFile(project / "Assets/Lua/Broken.lua.txt", "local b = = 2\n");
    // With --force the same finding becomes a warning, the run succeeds and the broken file is
    // still listed in the manifest.
    auto forced = Pack(dir / "forced", "--force");
    EXPECT_EQ(forced.exitCode, 0) << forced.output;
    EXPECT_NE(forced.output.find("kxpack content: warning: Assets/Lua/Broken.lua.txt:1: unexpected symbol near "
                                 "'=' (packed anyway: --force)"),
              std::string::npos)
        << forced.output;
    Manifest m;
    m.Load(dir / "forced" / "Android" / "kx");
    EXPECT_NE(m.GetAsset("Assets/Lua/Broken.lua.txt"), nullptr);
}

TEST_F(KxpackTest, VersionsGoUpAutoTakesTheNextOne) {
    auto out = Quote((dir / "out").string());
    // `version` is joined on unquoted, so "3 --force" reaches kxpack as two arguments, --version=3
    // and --force.
    auto pack = [&](const std::string& version) {
        return RunKxpack("content " + Quote(project.string()) + " " + out + " --name KX --version=" + version);
    };
    // Reads the manifest from disk on each call, so it shows what the last run really left there.
    auto version = [&] {
        Manifest m;
        m.Load(dir / "out" / "Android" / "kx");
        return m.version;
    };
    // With no manifest in the output yet, auto starts at 1. After an explicit jump to 5 it
    // continues from there and gives 6.
    EXPECT_EQ(pack("auto").exitCode, 0);
    EXPECT_EQ(version(), 1);
    EXPECT_EQ(pack("5").exitCode, 0);
    auto next = pack("auto");
    EXPECT_EQ(next.exitCode, 0);
    EXPECT_NE(next.output.find("manifest kx version 6 in"), std::string::npos) << next.output;
    EXPECT_EQ(version(), 6);
    // An equal version is refused just like a lower one, and the manifest stays at 6 after both.
    for (const char* lower : {"6", "2"}) {
        auto refused = pack(lower);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_NE(refused.output.find("version " + std::string(lower) + " is not above version 6 already in"),
                  std::string::npos)
            << refused.output;
        EXPECT_EQ(version(), 6);
    }
    // Only --force lets the version go down, here from 6 to 3.
    EXPECT_EQ(pack("3 --force").exitCode, 0);
    EXPECT_EQ(version(), 3);
}

TEST_F(KxpackTest, RulesMustNameFoldersThatExist) {
    // Assets/UI exists and Assets/Gone does not: one missing folder fails the run even when the
    // rule's other folder is present.
    WriteFile(dir / "rules.json", R"({"bundles": [{"name": "ui", "folders": ["Assets/UI", "Assets/Gone"]}]})");
    auto run = Pack(dir / "out", "--rules " + Quote((dir / "rules.json").string()));
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_NE(run.output.find("bundle \"ui\" names the folder \"Assets/Gone\", which is not in"), std::string::npos)
        << run.output;
}

} // namespace
} // namespace kx
