/*
 * Checks how an application's description and settings are read, and which reason is given when
 * they are refused. Each test writes files into a temporary app folder and calls Open, which hands
 * that folder over as it is or zips it first, depending on the test parameter. The loaders then
 * work on the opened package, so both forms must give the same results and messages. Open takes a
 * new package on each call, so a test has to call it again after changing a file.
 */
#include "tools/kxshell/AppManifest.h"
#include "tools/kxshell/SettingsFile.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace kx::kxshell {
namespace {

namespace fs = std::filesystem;

// The same application as a directory and as a package made with the zip tool.
class AppFiles : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        dir = kx::test::MakeTempDir("kx_app");
        fs::remove_all(dir);
        fs::create_directories(dir / "app" / "scenes");
        // Descriptions in the tests can name this scene without writing it first; other scene
        // files must be added by the test.
        Write("scenes/Boot.scene", "{}");
    }
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The name may contain folders, and ofstream does not create them.
        fs::create_directories((dir / "app" / name).parent_path());
        std::ofstream(dir / "app" / name) << text;
    }
    void Remove(const std::string& name) { fs::remove(dir / "app" / name); }
    // The application as the case wants it.
    std::shared_ptr<engine::ApplicationPackage> Open() {
        fs::path path = dir / "app";
        if (GetParam()) {
            path = dir / "app.zip";
            // zip adds to an archive that already exists, so a file deleted with Remove would live
            // on in the old package.
            fs::remove(path);
            // Changing into the folder first makes the entry names relative to it, so app.json
            // lies at the top of the package just as it does in the directory.
            const std::string zip =
                "cd '" + (dir / "app").string() + "' && zip -qr '" + path.string() + "' .";
            EXPECT_EQ(std::system(zip.c_str()), 0);
        }
        std::string error;
        auto app = engine::ApplicationPackage::Open(path, error);
        // An ASSERT cannot be used in a function that returns a value; on failure the caller
        // receives the null pointer.
        EXPECT_TRUE(app) << error;
        return app;
    }

    fs::path dir;
};

TEST_P(AppFiles, TheDescriptionListsTheScenesInOrder) {
    Write("scenes/Login.scene", "{}");
    // The second scene's path and file have different names on purpose: ScLogin against Login.
    Write("app.json", R"({"format": "kx.app/1", "name": "Demo", "scenes": [
        {"path": "Assets/Scenes/Boot.scene", "file": "scenes/Boot.scene"},
        {"path": "Assets/Scenes/ScLogin.scene", "file": "scenes/Login.scene"}]})");
    auto app = Open();
    std::string error;
    auto manifest = LoadAppManifest(*app, error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->name, "Demo");
    using Scene = std::pair<std::string, std::string>;
    EXPECT_EQ(manifest->scenes, (std::vector<Scene>{{"Assets/Scenes/Boot.scene", "scenes/Boot.scene"},
                                                    {"Assets/Scenes/ScLogin.scene", "scenes/Login.scene"}}));
    auto scenes = app->BuiltInScenes(manifest->scenes, dir / "extract", error);
    ASSERT_TRUE(scenes) << error;
    // The index follows the order of the description, counted from 0, and the name comes from the
    // path: the file's name would have been "Login".
    EXPECT_EQ(scenes->IndexOf("ScLogin"), 1);
    EXPECT_EQ(manifest->nativeModule, ""); // an application without natives needs none

    Write("app.json", R"({"format": "kx.app/1", "nativeModule": "libgame.so",
        "scenes": [{"path": "Assets/Scenes/Boot.scene", "file": "scenes/Boot.scene"}]})");
    manifest = LoadAppManifest(*Open(), error);
    ASSERT_TRUE(manifest) << error;
    EXPECT_EQ(manifest->nativeModule, "libgame.so");
}

// Files nested far deeper than a recursive parser's stack allows.
const std::string kDeep = std::string(1'000'000, '[') + std::string(1'000'000, ']');
// Here the deep value stands where a scene entry belongs. It has to be read without exhausting the
// stack and is then refused with the same message as the entry 0.
const std::string kDeepApp = R"({"format": "kx.app/1", "scenes": [)" + kDeep + "]}";
// The same deep value as a setting, refused just like any other value that is not a text.
const std::string kDeepSettings = R"({"format": "kx.settings/1", "settings": {"a": )" + kDeep + "}}";

TEST_P(AppFiles, WhatIsNotAUsableApplicationIsRefusedWithAReason) {
    // Pairs of app.json content and a part of the expected reason; nullptr stands for no app.json
    // at all. In the last three the description is well formed, and what counts is where its file
    // leads: out of the application by "..", by an absolute path, or to nothing.
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "no application at"},
        {"[1, 2", "is not a JSON object"},
        {R"({"format": "kx.scene/1", "scenes": []})", "is not an application description"},
        {R"({"format": "kx.app/1", "scenes": []})", "lists no scenes"},
        {R"({"format": "kx.app/1", "scenes": [{"path": "Boot"}]})", "needs a \"path\" and a \"file\""},
        {R"({"format": "kx.app/1", "scenes": [0]})", "needs a \"path\" and a \"file\""},
        {kDeepApp.c_str(), "needs a \"path\" and a \"file\""},
        {R"({"format": "kx.app/1", "scenes": [{"path": "B", "file": "../outside.scene"}]})",
         "outside the application"},
        {R"({"format": "kx.app/1", "scenes": [{"path": "B", "file": "/etc/passwd"}]})",
         "outside the application"},
        {R"({"format": "kx.app/1", "scenes": [{"path": "B", "file": "scenes/Missing.scene"}]})",
         "does not exist"},
    };
    // Each entry is raw JSON with its own quotes, so 7 is a number and not a text. The doubled
    // backslash is the JSON escape for a single one, which counts as a separator even where the
    // system would allow it in a file name.
    for (const char* module : {R"("../libgame.so")", R"("lib/game.so")", R"("lib\\game.so")",
                               R"("/tmp/x.so")", R"("")", R"("..")", "7"}) {
        Write("app.json", std::string(R"({"format": "kx.app/1", "nativeModule": )") + module +
                              R"(, "scenes": [{"path": "B", "file": "scenes/Boot.scene"}]})");
        std::string error;
        EXPECT_FALSE(LoadAppManifest(*Open(), error)) << module;
        EXPECT_NE(error.find("\"nativeModule\" must be a bare file name"), std::string::npos) << error;
    }
    for (auto [content, message] : cases) {
        // The file of the case before is removed, or the nullptr case would depend on its place in
        // the list.
        Remove("app.json");
        if (content) Write("app.json", content);
        auto app = Open();
        std::string error;
        EXPECT_FALSE(LoadAppManifest(*app, error));
        EXPECT_NE(error.find(message), std::string::npos) << "got: " << error;
    }
}

TEST_P(AppFiles, SettingsComeFromTheSettingsFileWhenThereIsOne) {
    // This would be refused as a description, but the settings are read without regard to it.
    Write("app.json", "{}");
    std::string error;
    // A missing settings file is no error: the result is there but empty, unlike the null result
    // for a bad file.
    auto none = LoadSettings(*Open(), error);
    ASSERT_TRUE(none) << error;
    EXPECT_TRUE(none->empty());

    Write("settings.json", R"({"format": "kx.settings/1", "settings": {"crashreport.appid": "kx-1",
        "config.host": "http://127.0.0.1:8600/"}})");
    auto settings = LoadSettings(*Open(), error);
    ASSERT_TRUE(settings) << error;
    // The file lists these two the other way round, so its order does not matter to the result.
    EXPECT_EQ(*settings,
              (Settings{{"config.host", "http://127.0.0.1:8600/"}, {"crashreport.appid", "kx-1"}}));

    // The number 1 is refused rather than turned into the text "1", and a file without "format" is
    // refused even when its settings are empty.
    const std::pair<const char*, const char*> bad[] = {
        {"{", "is not a JSON object"},
        {R"({"settings": {}})", "is not a settings file"},
        {R"({"format": "kx.settings/1", "settings": []})", "\"settings\" must be an object of texts"},
        {R"({"format": "kx.settings/1", "settings": {"a": 1}})", "setting \"a\" must be a text"},
        {kDeepSettings.c_str(), "setting \"a\" must be a text"},
    };
    for (auto [content, message] : bad) {
        Write("settings.json", content);
        EXPECT_FALSE(LoadSettings(*Open(), error));
        EXPECT_NE(error.find(message), std::string::npos) << "got: " << error;
    }
}

// Runs every AppFiles test twice, with false for the directory and true for the package; the
// lambda puts the form into the test's name.
INSTANTIATE_TEST_SUITE_P(DirectoryOrPackage, AppFiles, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Package" : "Directory"; });

} // namespace
} // namespace kx::kxshell
