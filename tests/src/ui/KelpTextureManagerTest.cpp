/*
 * Tests the manager that turns image paths into shared toolkit textures, from completing the path
 * to disposing textures nobody uses. Requests go through Get, which appends each answer to the
 * caller's vector; asynchronous requests answer only after further ticks. The manager is a single
 * shared instance whose pools and timer are read directly. Its timer exists once a texture has
 * been cached, and its sweep looks at the reference counts that users raise and lower themselves.
 */
#include "src/ui/KelpTextureManager.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SceneManager.h"
#include "src/ui/KelpTextureMgrTimer.h"
#include "tests/src/ui/UiTestSupport.h"

namespace kx {
namespace {

constexpr const char* kIcon = "Assets/ResSource/UI/Icon.png";

class KelpTextureManagerTest : public test::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        AddBundle("images.bundle",
                  {{kIcon, test::MakePng(6, 4)}, {"Assets/ResSource/UI/Notes.png.txt", "not an image"}});
        Frame();
    }
    static KelpTextureManager& Manager() { return KelpTextureManager::Instance(); }
    // Asks for an image; the answers it gets are appended to `answers`.
    static void Get(const std::string& path, std::vector<kelp::NTexturePtr>& answers, bool isAsyn) {
        // The callback refers to the caller's vector, so that vector has to outlive any
        // asynchronous request still pending.
        Manager().GetNTexture(
            path, [&answers](const kelp::NTexturePtr& t) { answers.push_back(t); }, isAsyn);
    }
    // Null until the first texture has been cached.
    static KelpTextureMgrTimer* Timer() { return Manager()._timer.Get(); }
};

TEST_F(KelpTextureManagerTest, PathsGetTheResourceRootAndPngOnlyWhenTheyLackThem) {
    // Both parts are looked for anywhere in the path, not just at its ends: "UI/Icon.png.bak" gets
    // no second ".png", and the path starting with "Pack/" gets no second root.
    const std::pair<const char*, const char*> cases[] = {
        {"UI/Icon", "Assets/ResSource/UI/Icon.png"},
        {"UI/Icon.png", "Assets/ResSource/UI/Icon.png"},
        {"UI/Icon.png.bak", "Assets/ResSource/UI/Icon.png.bak"},
        {"Assets/ResSource/UI/Icon", "Assets/ResSource/UI/Icon.png"},
        {"Pack/Assets/ResSource/UI/Icon.png", "Pack/Assets/ResSource/UI/Icon.png"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(KelpTextureManager::NormalizePath(path), expected) << path;
}

TEST_F(KelpTextureManagerTest, TwoRequestsDuringOneLoadShareItAndGetTheSameTexture) {
    std::vector<kelp::NTexturePtr> answers;
    Get("UI/Icon", answers, true);
    // Spelled differently on purpose: both requests normalise to kIcon and so must meet in the
    // same load.
    Get("UI/Icon.png", answers, true);
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(env.TickUntil([&] { return answers.size() == 2; }));
    ASSERT_TRUE(answers[0]);
    EXPECT_EQ(answers[0], answers[1]);
    EXPECT_EQ(answers[0]->width(), 6);
    EXPECT_EQ(answers[0]->refCount(), 0) << "the users count themselves";
    EXPECT_EQ(Asset::Cache.at(kIcon)->reference.count, 1) << "one load";

    Get(kIcon, answers, false); // cached: answered at once, nothing loaded
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[2], answers[0]);
    EXPECT_EQ(Asset::Cache.at(kIcon)->reference.count, 1);
}

TEST_F(KelpTextureManagerTest, TheSweepDisposesUnreferencedTexturesAndThenStops) {
    std::vector<kelp::NTexturePtr> answers;
    Get("UI/Icon", answers, false);
    ASSERT_EQ(answers.size(), 1u);
    kelp::NTexturePtr texture = answers[0];
    // Stands for an object that shows the texture. The manager adds no reference of its own, so
    // this one alone keeps the texture from the sweep.
    texture->AddRef();
    ASSERT_TRUE(Timer());
    EXPECT_EQ(Timer()->gameObject()->name(), "KelpTextureMgrTimer");
    EXPECT_TRUE(Timer()->checking());

    Frames(10.5);
    EXPECT_FALSE(texture->disposed()) << "still shown";
    EXPECT_TRUE(Timer()->checking());

    texture->ReleaseRef();
    // The release came at 10.5 seconds on the clock. The texture is still there at 20 and gone by
    // 21, so a sweep falls in between.
    Frames(9.5);
    EXPECT_FALSE(texture->disposed());
    Frames(1);
    EXPECT_TRUE(texture->disposed());
    // The texture, its sprite and its asset handle leave their pools together, and with nothing
    // left to watch the timer stops checking.
    EXPECT_TRUE(Manager()._tPool.empty() && Manager()._spritePool.empty() && Manager()._assetPool.empty());
    EXPECT_FALSE(Timer()->checking());
    Frames(0.5); // the released handle is unloaded by the unused pass
    EXPECT_FALSE(Asset::Cache.contains(kIcon));

    Get("UI/Icon", answers, false); // the next cached image starts the sweep again
    ASSERT_TRUE(answers.back());
    // The path is loaded anew; the disposed texture is not handed out again.
    EXPECT_NE(answers.back(), texture);
    EXPECT_TRUE(Timer()->checking());
}

TEST_F(KelpTextureManagerTest, TheSweepGoesOnAfterASceneChange) {
    const auto sceneFile = env.root() / "Next.scene";
    test::WriteFile(sceneFile, R"({"format": "kx.scene/1", "objects": [{"name": "NextRoot"}]})");
    engine::SceneManager::SetBuiltInScenes(std::make_shared<engine::BuiltInSceneSource>(
        std::vector<engine::BuiltInSceneSource::Entry>{{"Assets/Scenes/Next.scene", sceneFile.string()}}));
    std::vector<kelp::NTexturePtr> answers;
    Get("UI/Icon", answers, false);
    ASSERT_TRUE(answers.size() == 1 && answers[0]);
    kelp::NTexturePtr texture = answers[0];
    texture->AddRef(); // shown by a window of the scene about to be left

    engine::SceneManager::LoadScene("Next");
    Frame();
    // Proves that the scene has really changed before the sweep is put to the test.
    ASSERT_NE(engine::GameObject::Find("NextRoot"), nullptr);
    // Released only now, so the disposal has to come from a timer that outlived the old scene.
    texture->ReleaseRef();
    Frames(10.5);
    EXPECT_TRUE(texture->disposed());
    EXPECT_TRUE(Manager()._tPool.empty());
}

TEST_F(KelpTextureManagerTest, MissingImagesAndOtherAssetsAnswerNullAndAreNotCached) {
    std::vector<kelp::NTexturePtr> answers;
    Get("UI/Nothing", answers, false);
    Get("UI/Notes.png.txt", answers, false);
    // An asset that exists but is no image answers null in both modes; the asynchronous answer
    // just needs some ticks.
    Get("UI/Notes.png.txt", answers, true);
    ASSERT_TRUE(env.TickUntil([&] { return answers.size() == 3; }));
    EXPECT_EQ(answers, std::vector<kelp::NTexturePtr>(3, nullptr));
    EXPECT_TRUE(Manager()._tPool.empty());
    // Failed requests cache nothing, so no timer was ever created.
    EXPECT_FALSE(Timer());
    // A missing image is reported differently when asynchronous: the call itself throws, where the
    // synchronous one answers null.
    EXPECT_THROW(Get("UI/Nothing", answers, true), FileNotFoundException);
}

} // namespace
} // namespace kx
