/*
 * Drives the kxpack bundle and app commands in-process: tests write a source tree and a JSON
 * description, call the command function, then open the output with the engine's own loaders. Exit
 * status 0 means the output was made, 1 that the input was refused, and 2 that the arguments were
 * wrong. Refusals are matched by a piece of the error text, so each case is known to fail for its
 * intended reason.
 */
#include "tests/platform/engine/content/SampleContent.h"

#include "platform/engine/content/ApplicationPackage.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/AssetBundleManifest.h"
#include "platform/engine/content/TextAsset.h"
#include "tools/kxpack/AppCommands.h"

#include <sstream>

namespace kx::engine::test {
namespace {

using kxpack::RunAppCommand;
using kxpack::RunBundleCommand;

using PackCommands = ContentTest;

// Calls a command with captured streams and returns its status. args is taken by value and
// outlives the call, which matters because the views point into its strings. Standard output is
// dropped; error text is copied out only when asked for.
int RunCommand(int (*command)(std::span<const std::string_view>, std::ostream&, std::ostream&),
               std::vector<std::string> args, std::string* errText = nullptr) {
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    int status = command(views, out, err);
    if (errText) *errText = err.str();
    return status;
}

TEST_F(PackCommands, BundleBuildsBundlesAndTheirManifest) {
    WriteFile(dir / "src/Assets/UI/Login.prefab", kLoginPrefab);
    WriteFile(dir / "src/Assets/UI/Images/a.png", Png(1, 1));
    WriteFile(dir / "src/Assets/UI/Images/deep/b.png", Png(2, 2));
    WriteFile(dir / "src/Assets/Common/Tips.txt", "tips");
    // "Assets/UI/Images/" names a directory and so stands for the files below it, at whatever
    // depth. The first bundle depends on one that is listed after it, so the order in the
    // description must not matter.
    WriteFile(dir / "build.json", R"({"format": "kx.bundlebuild/1", "bundles": [
        {"name": "ui/login.bundle", "assets": ["Assets/UI/Login.prefab", "Assets/UI/Images/"], "dependencies": ["common.bundle"]},
        {"name": "common.bundle", "assets": ["Assets/Common/Tips.txt"]}]})");
    // The order is description, source root, output directory; the asset paths in the description
    // are relative to the source root.
    const std::vector<std::string> args{(dir / "build.json").string(), (dir / "src").string(),
                                        (dir / "out").string()};
    std::string err;
    ASSERT_EQ(RunCommand(RunBundleCommand, args, &err), 0) << err;
    const std::string firstBytes = ReadFile(dir / "out/ui/login.bundle");
    ASSERT_EQ(RunCommand(RunBundleCommand, args), 0);
    // Building again over the existing output must give identical bytes. The manifest's hash is
    // computed from the bundle file, so unstable bytes would make unchanged content look new.
    EXPECT_EQ(ReadFile(dir / "out/ui/login.bundle"), firstBytes);

    // The manifest is itself an asset inside a bundle, which the build names StreamingAssets and
    // puts at the top of the output directory.
    auto manifestBundle = AssetBundle::LoadFromFile((dir / "out/StreamingAssets").string());
    ASSERT_TRUE(manifestBundle);
    auto* manifest = manifestBundle->LoadAsset<AssetBundleManifest>("AssetBundleManifest");
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->GetAllDependencies("ui/login.bundle"), std::vector<std::string>{"common.bundle"});
    EXPECT_EQ(manifest->GetAssetBundleHash("ui/login.bundle"), Hash128::Compute(firstBytes));
    auto login = AssetBundle::LoadFromFile((dir / "out/ui/login.bundle").string());
    ASSERT_TRUE(login);
    // Names come back in path order rather than as listed: the Images files precede Login.prefab
    // although the description names the prefab first.
    EXPECT_EQ(login->GetAllAssetNames(),
              (std::vector<std::string>{"Assets/UI/Images/a.png", "Assets/UI/Images/deep/b.png",
                                        "Assets/UI/Login.prefab"}));
}

TEST_F(PackCommands, BundleRefusesBadDescriptions) {
    WriteFile(dir / "src/Assets/a.txt", "a");
    // Each pair is a description and a fragment its error must contain. Apart from the last, they
    // carry the right format tag, so they get past that check and fail on their own fault.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"format": "kx.bundlebuild/1", "bundles": [{"name": "a.bundle", "assets": ["../etc/passwd"]}]})",
         "unsafe asset path"},
        {R"({"format": "kx.bundlebuild/1", "bundles": [{"name": "../a.bundle", "assets": []}]})",
         "unsafe or used twice"},
        {R"({"format": "kx.bundlebuild/1", "bundles": [{"name": "a.bundle", "assets": ["Assets/none.txt"]}]})",
         "does not exist"},
        {R"({"format": "kx.bundlebuild/1", "bundles": [{"name": "a.bundle", "assets": ["Assets/a.txt"]},
                                                       {"name": "b.bundle", "assets": ["Assets/a.txt"]}]})",
         "in more than one bundle"},
        {R"({"format": "kx.bundlebuild/1", "bundles": [{"name": "a.bundle", "assets": [], "dependencies": ["x.bundle"]}]})",
         "not another bundle of the build"},
        {R"({"bundles": []})", "not a bundle build description"},
    };
    for (auto [json, reason] : cases) {
        SCOPED_TRACE(json);
        // Each round replaces the previous description; the source tree stays the same.
        WriteFile(dir / "build.json", json);
        std::string err;
        EXPECT_EQ(RunCommand(RunBundleCommand,
                             {(dir / "build.json").string(), (dir / "src").string(), (dir / "out").string()},
                             &err),
                  1);
        EXPECT_NE(err.find(reason), std::string::npos) << err;
    }
    // A wrong number of arguments gives 2, before there is a description to refuse.
    EXPECT_EQ(RunCommand(RunBundleCommand, {"only-one"}), 2);
    EXPECT_FALSE(std::filesystem::exists(dir.path().parent_path() / "a.bundle"));
}

TEST_F(PackCommands, AppWritesThePackage) {
    // "path" is the name the scene goes by, while "file" is where it lies relative to the
    // application directory.
    WriteFile(dir / "app/app.json", R"({"format": "kx.app/1", "scenes": [{"path": "Boot", "file": "s/Boot.scene"}]})");
    WriteFile(dir / "app/s/Boot.scene", R"({"format": "kx.scene/1", "objects": [{"name": "Startup"}]})");
    WriteFile(dir / "app/assets/gameconfig.json", "{}");
    ASSERT_EQ(RunCommand(RunAppCommand, {(dir / "app").string(), (dir / "demo.apk").string()}), 0);
    std::string error;
    auto package = ApplicationPackage::Open(dir / "demo.apk", error);
    ASSERT_TRUE(package) << error;
    // Listed names keep the "assets/" prefix, so they are paths from the package root.
    EXPECT_EQ(package->List("assets"), std::vector<std::string>{"assets/gameconfig.json"});
    // A missing application directory counts as refused input (1), an unknown option as wrong
    // usage (2).
    EXPECT_EQ(RunCommand(RunAppCommand, {(dir / "none").string(), (dir / "x.apk").string()}), 1);
    EXPECT_EQ(RunCommand(RunAppCommand, {"--bogus", "a", "b"}), 2);

    // Nothing is written for an application the runner would refuse.
    const std::pair<const char*, const char*> refused[] = {
        {R"({"format": "kx.app/1", "scenes": [{"path": "Boot", "file": "s/Boot.scene"})", "is not a JSON object"},
        {R"({"format": "kx.app/1", "scenes": [{"path": "Boot", "file": "s/None.scene"}]})",
         "scene file 's/None.scene' does not exist"},
        {R"({"format": "kx.app/1", "scenes": [{"path": "Bad", "file": "s/Bad.scene"}]})",
         "scene Bad: s/Bad.scene:1: invalid JSON"},
    };
    // The application description that names this file is valid, so the error has to point into
    // the scene itself, with its file and line.
    WriteFile(dir / "app/s/Bad.scene", R"({"format": "kx.scene/1", "objects": [)");
    for (auto [json, reason] : refused) {
        SCOPED_TRACE(json);
        WriteFile(dir / "app/app.json", json);
        std::string err;
        EXPECT_EQ(RunCommand(RunAppCommand, {(dir / "app").string(), (dir / "refused.apk").string()}, &err), 1);
        EXPECT_NE(err.find(reason), std::string::npos) << err;
        // The three cases share one output path, so a package left by an earlier case would show
        // up here too.
        EXPECT_FALSE(std::filesystem::exists(dir / "refused.apk"));
    }
}

} // namespace
} // namespace kx::engine::test
