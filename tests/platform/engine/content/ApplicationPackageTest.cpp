/*
 * Checks that an application reads the same from a plain directory and from the package file
 * written from it, and that bad packages and paths are turned down. The fixture lays out a small
 * application on disk, and Installed() opens it in either form and makes it the installed one.
 * Application, StreamingAssets, Resources and WebRequest are then used through static calls with
 * no package argument, so a package has to be installed before they are asked for anything.
 * Built-in scenes go another way: the test gets them from the package and hands them to
 * SceneManager.
 */
#include "SampleContent.h"

#include "platform/engine/Application.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/content/ApplicationPackage.h"
#include "platform/engine/content/PackageWriter.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/StreamingAssets.h"
#include "platform/engine/content/WebRequest.h"

namespace kx::engine::test {
namespace {

class Applications : public ContentTest {
protected:
    void SetUp() override {
        ContentTest::SetUp();
        app = dir / "app";
        WriteFile(app / "app.json", R"({"format": "kx.app/1", "name": "demo",
            "scenes": [{"path": "Assets/Scenes/Boot.scene", "file": "scenes/Boot.scene"}]})");
        WriteFile(app / "scenes/Boot.scene", SceneJson("BootRoot"));
        WriteFile(app / "Resources/UI/Loading.prefab", kLoginPrefab);
        WriteFile(app / "Resources/Icons/Star.png", Png(2, 2));
        WriteFile(app / "assets/gameconfig.json", R"({"game_key": "k"})");
        WriteFile(app / "assets/LocalRes/Loading.png", Png(3, 1));
    }
    // The installed package is process-wide state, so it is taken out here to keep it from
    // reaching later tests.
    ~Applications() override { ApplicationPackage::Install(nullptr); }

    // Packs the directory first if asked to, then opens and installs the result. The package file
    // lies beside app, not in it. A failed open is reported but still returns null, so callers
    // must check the result.
    std::shared_ptr<ApplicationPackage> Installed(bool packaged) {
        std::filesystem::path root = app;
        if (packaged) {
            std::string error;
            EXPECT_TRUE(WriteApplicationPackage(app, dir / "demo.apk", error)) << error;
            root = dir / "demo.apk";
        }
        std::string error;
        auto package = ApplicationPackage::Open(root, error);
        EXPECT_TRUE(package) << error;
        ApplicationPackage::Install(package);
        // Drops what was loaded through the package installed before; otherwise the second round
        // could be given objects from the first instead of reading its own.
        Resources::UnloadAll();
        return package;
    }

    std::filesystem::path app;
};

TEST_F(Applications, PackageAndDirectoryReadAlike) {
    for (bool packaged : {false, true}) {
        SCOPED_TRACE(packaged ? "package" : "directory");
        auto package = Installed(packaged);
        ASSERT_TRUE(package);
        EXPECT_EQ(package->isPackage(), packaged);
        const std::string root = package->root().string();
        EXPECT_EQ(Application::dataPath(), root);
        // The directory form gives an ordinary path, the package form a jar URL whose part after
        // "!" is the place inside the archive.
        EXPECT_EQ(Application::streamingAssetsPath(),
                  packaged ? "jar:file://" + root + "!/assets" : root + "/assets");

        EXPECT_EQ(StreamingAssets::ReadAllBytes("gameconfig.json"), R"({"game_key": "k"})");
        // Both a name relative to the streaming assets and a full path that starts with
        // streamingAssetsPath() are accepted.
        auto image =
            StreamingAssets::ReadAllBytes(Application::streamingAssetsPath() + "/LocalRes/Loading.png");
        ASSERT_TRUE(image);
        EXPECT_EQ(*image, Png(3, 1));
        std::string error;
        // app.json does exist one level up, so the refusal has to come from the path itself, and
        // the message is checked to make sure of that.
        EXPECT_FALSE(StreamingAssets::ReadAllBytes("../app.json", &error));
        EXPECT_NE(error.find("not a path inside the streaming assets"), std::string::npos);
        EXPECT_FALSE(StreamingAssets::Exists("missing.json"));

        // A web request on the streaming-assets path reads the same file in both modes.
        auto request = WebRequest::Get(Application::streamingAssetsPath() + "/gameconfig.json");
        request->SendWebRequest();
        FramesUntil([&] { return request->isDone(); });
        EXPECT_EQ(request->text(), R"({"game_key": "k"})") << request->error();

        auto* loading = Resources::Load<GameObject>("UI/Loading");
        ASSERT_TRUE(loading);
        // The extension may be left out or given; both lead to the same object.
        EXPECT_EQ(Resources::Load<GameObject>("UI/Loading.prefab"), loading);
        EXPECT_EQ(Instantiate(*loading)->name(), "Loading(Clone)");
        // Letter case does not matter: the file is Icons/Star.png. Asked for as a Sprite, the
        // image comes with its texture.
        auto* star = Resources::Load<Sprite>("icons/star");
        ASSERT_TRUE(star);
        EXPECT_EQ(star->texture()->width(), 2);
        // The path is right but the type is not, which gives null just like a missing path.
        EXPECT_EQ(Resources::Load<GameObject>("Icons/Star"), nullptr);
        EXPECT_EQ(Resources::Load("UI/Nothing"), nullptr);
        // The Ref shows the destruction: it turns empty once the texture is unloaded, and the load
        // after it has to supply a texture again.
        Ref<Texture2D> texture = star->texture();
        Resources::UnloadAsset(texture.Get());
        EXPECT_FALSE(texture);
        ASSERT_TRUE(Resources::Load<Texture2D>("Icons/Star"));

        // Each pair gives the scene's path and its file inside the application. The position in
        // the list is the build index, so LoadSceneAsync(0) means Boot.scene.
        auto scenes = package->BuiltInScenes({{"Assets/Scenes/Boot.scene", "scenes/Boot.scene"}},
                                             dir / "extracted", error);
        ASSERT_TRUE(scenes) << error;
        SceneManager::SetBuiltInScenes(scenes);
        auto boot = SceneManager::LoadSceneAsync(0);
        ASSERT_TRUE(boot);
        FramesUntil([&] { return boot->isDone(); });
        EXPECT_TRUE(GameObject::Find("BootRoot"));
        // A scene file that points out of the application fails the whole call.
        EXPECT_FALSE(
            package->BuiltInScenes({{"Assets/Scenes/X.scene", "../x.scene"}}, dir / "extracted", error));
    }
}

TEST_F(Applications, PackageWritingIsDeterministicAndNeedsAnApplication) {
    std::string error;
    ASSERT_TRUE(WriteApplicationPackage(app, dir / "one.apk", error)) << error;
    // ZIP entries can carry modification times. Moving app.json back five hours between the two
    // writes would make the archives differ if the file's time were copied into them.
    std::filesystem::last_write_time(app / "app.json",
                                     std::filesystem::file_time_type::clock::now() - std::chrono::hours(5));
    ASSERT_TRUE(WriteApplicationPackage(app, dir / "two.apk", error)) << error;
    EXPECT_EQ(ReadFile(dir / "one.apk"), ReadFile(dir / "two.apk"));
    // Written into the directory it packs, the package leaves itself out.
    ASSERT_TRUE(WriteApplicationPackage(app, app / "self.apk", error)) << error;
    auto inside = ApplicationPackage::Open(app / "self.apk", error);
    ASSERT_TRUE(inside);
    EXPECT_FALSE(inside->Has("self.apk"));
    EXPECT_TRUE(inside->Has("assets/gameconfig.json"));
    EXPECT_FALSE(WriteApplicationPackage(dir / "nothing", dir / "x.apk", error));
    EXPECT_NE(error.find("has no app.json"), std::string::npos);
}

// The archive is made with Python's zipfile, which takes the entry name as given. From assets, the
// first ".." leads to the root and the second one above it, so the whole package is refused at
// opening, before any entry is read by name. A package that does not exist also gives null.
TEST_F(Applications, HostilePackagesAreRefused) {
    RunPython(dir, R"(import zipfile
z = zipfile.ZipFile('evil.apk', 'w')
z.writestr('app.json', '{}')
z.writestr('assets/../../outside.txt', 'x'))");
    std::string error;
    EXPECT_FALSE(ApplicationPackage::Open(dir / "evil.apk", error));
    EXPECT_NE(error.find("unsafe entry name"), std::string::npos);
    EXPECT_FALSE(ApplicationPackage::Open(dir / "missing.apk", error));
}

} // namespace
} // namespace kx::engine::test
