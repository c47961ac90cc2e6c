/*
 * Loads built-in resources through blocking and asynchronous calls and checks that both lead to
 * the same objects. Each test runs twice, with the application opened as a directory and as a
 * package file. The installed application and the loaded resources are shared static state, so the
 * fixture replaces them before a test and clears them afterwards. Asynchronous requests make
 * progress as frames run, which Finished does until the request is done.
 */
#include "SampleContent.h"

#include "platform/engine/content/ApplicationPackage.h"
#include "platform/engine/content/PackageWriter.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TextAsset.h"

namespace kx::engine::test {
namespace {

// An application whose Resources folder holds a template, an image, a text and a damaged image;
// installed as a directory or as a package.
class ResourcesTest : public ContentTest, public ::testing::WithParamInterface<bool> {
protected:
    // A fatal failure here skips the test body, but TearDown still runs.
    void SetUp() override {
        ContentTest::SetUp();
        auto app = dir / "app";
        WriteFile(app / "app.json", R"({"format": "kx.app/1", "name": "demo", "scenes": []})");
        WriteFile(app / "Resources/UI/Loading.prefab", kLoginPrefab);
        WriteFile(app / "Resources/Icons/Star.png", Png(2, 2));
        WriteFile(app / "Resources/Config/Note.txt", "note");
        WriteFile(app / "Resources/Config/Broken.png", "not an image");
        std::string error;
        std::filesystem::path root = app;
        // The package is built from the same directory, so both modes hold identical files and the
        // tests need not know which one is in use.
        if (GetParam()) {
            ASSERT_TRUE(WriteApplicationPackage(app, dir / "demo.apk", error)) << error;
            root = dir / "demo.apk";
        }
        auto package = ApplicationPackage::Open(root, error);
        ASSERT_TRUE(package) << error;
        ApplicationPackage::Install(package);
        // Drops anything loaded before this application was installed, so the tests start with
        // nothing cached.
        Resources::UnloadAll();
    }
    void TearDown() override {
        Resources::UnloadAll();
        ApplicationPackage::Install(nullptr);
        ContentTest::TearDown();
    }
    // If the wait times out, the assertion leaves FramesUntil alone, so the caller still gets the
    // request back, unfinished.
    std::shared_ptr<ResourceRequest> Finished(std::shared_ptr<ResourceRequest> request) {
        FramesUntil([&] { return request->isDone(); });
        return request;
    }
};

// Covers an image, a template and a text in turn.
TEST_P(ResourcesTest, LoadAsyncGivesWhatLoadGives) {
    auto sprite = Resources::LoadAsync<Sprite>("icons/star");
    // Holds because no frame has run since the request was made.
    EXPECT_FALSE(sprite->isDone());
    Object* completedWith = nullptr;
    // The callback reads the asset itself, so the result must be in place before completion is
    // announced.
    sprite->OnCompleted([&](AsyncOperation&) { completedWith = sprite->asset(); });
    Finished(sprite);
    ASSERT_TRUE(sprite->asset<Sprite>());
    EXPECT_EQ(completedWith, sprite->asset());
    EXPECT_EQ(sprite->progress(), 1.f);
    EXPECT_EQ(sprite->asset<Sprite>()->texture()->width(), 2);
    // The request was spelled "icons/star", so lookup ignores case and both spellings share one
    // object.
    EXPECT_EQ(Resources::Load<Sprite>("Icons/Star"), sprite->asset());
    // Already loaded: the same object, known at once.
    auto again = Resources::LoadAsync<Texture2D>("Icons/Star.png");
    EXPECT_TRUE(again->isDone());
    // The sprite's texture and the texture loaded from the same file are one object, even when the
    // path carries its extension.
    EXPECT_EQ(again->asset(), sprite->asset<Sprite>()->texture());

    auto prefab = Finished(Resources::LoadAsync<GameObject>("UI/Loading"));
    ASSERT_TRUE(prefab->asset<GameObject>());
    // The root in kLoginPrefab is called "Root"; the loaded template takes its name from the file
    // instead.
    EXPECT_EQ(prefab->asset<GameObject>()->name(), "Loading");
    EXPECT_EQ(Resources::Load<GameObject>("UI/Loading"), prefab->asset());

    // Asking for the asset before it is ready finishes the load at once.
    auto note = Resources::LoadAsync("Config/Note");
    // No frame is run in between, so asking has to complete the load by itself.
    ASSERT_TRUE(note->asset<TextAsset>());
    EXPECT_TRUE(note->isDone());
    EXPECT_EQ(note->asset<TextAsset>()->text(), "note");
}

TEST_P(ResourcesTest, LoadAsyncOfNothingOrOfADamagedFileGivesNoAsset) {
    // Note exists, but as a .txt file, so a path with the wrong extension finds nothing. Both
    // requests are done without a frame, as there is no file to read.
    for (auto* missing : {"UI/Nothing", "Config/Note.png"}) {
        auto request = Resources::LoadAsync<Texture2D>(missing);
        EXPECT_TRUE(request->isDone()) << missing;
        EXPECT_EQ(request->asset(), nullptr) << missing;
    }
    // This file exists, so the failure appears only once its content has been read.
    auto broken = Finished(Resources::LoadAsync<Texture2D>("Config/Broken"));
    EXPECT_EQ(broken->asset(), nullptr);
    EXPECT_NE(broken->error(), "");
    EXPECT_TRUE(log.Contains("Resources.LoadAsync Config/Broken failed: ", LogType::Error));
}

TEST_P(ResourcesTest, FrameTasksWaitOnLoads) {
    struct Loader : Behaviour {
        // The request is local to the coroutine, so the result goes into a field, which the test
        // can watch and which holds a reference to the asset.
        Ref<TextAsset> loaded;
        FrameTask Run() {
            auto request = Resources::LoadAsync<TextAsset>("Config/Note");
            // Suspends the task until the request is done; the asset can be read on the next line
            // without a further check.
            co_await request;
            loaded = request->asset<TextAsset>();
        }
    };
    auto* loader = GameObject::Create("loader")->AddComponent<Loader>();
    loader->StartTask(loader->Run());
    FramesUntil([&] { return static_cast<bool>(loader->loaded); });
    EXPECT_EQ(loader->loaded->text(), "note");
}

TEST_P(ResourcesTest, ALoadThatOutlivesItsApplicationReadsTheNewOne) {
    auto request = Resources::LoadAsync<TextAsset>("Config/Note");
    // A plain directory in both modes.
    auto other = dir / "other";
    WriteFile(other / "app.json", R"({"format": "kx.app/1", "name": "other", "scenes": []})");
    WriteFile(other / "Resources/Config/Note.txt", "other note");
    std::string error;
    auto package = ApplicationPackage::Open(other, error);
    ASSERT_TRUE(package) << error;
    // Swapped before any frame has run, so the request is still pending when its application goes.
    ApplicationPackage::Install(package);
    Finished(request);
    ASSERT_TRUE(request->asset<TextAsset>());
    EXPECT_EQ(request->asset<TextAsset>()->text(), "other note");
    // The late result is also what the new application's own lookup returns, so there is no second
    // copy.
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Note"), request->asset());
}

// Bool() yields false and true, which become test names ending in "/Directory" and "/Package".
INSTANTIATE_TEST_SUITE_P(Modes, ResourcesTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Package" : "Directory"; });

} // namespace
} // namespace kx::engine::test
