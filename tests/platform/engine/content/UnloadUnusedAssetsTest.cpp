/*
 * Checks which assets a sweep for unused ones removes and which it keeps. A test loads assets,
 * keeps some in a Ref and just the instance id of others, runs Unload, then looks the ids up to
 * see what is gone. An id can be kept without holding the asset, which a Ref would do. The fixture
 * installs a small application for the built-in resources and clears that static state afterwards.
 */
#include "SampleContent.h"

#include "platform/engine/content/ApplicationPackage.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Resources.h"
#include "platform/engine/content/Sprite.h"
#include "platform/engine/content/TextAsset.h"

namespace kx::engine::test {
namespace {

class UnloadUnusedAssetsTest : public ContentTest {
protected:
    // The files cover a text that is kept, one that is not, an image and a template.
    void SetUp() override {
        ContentTest::SetUp();
        auto app = dir / "app";
        WriteFile(app / "app.json", R"({"format": "kx.app/1", "name": "demo", "scenes": []})");
        WriteFile(app / "Resources/Config/Note.txt", "note");
        WriteFile(app / "Resources/Config/Other.txt", "other");
        WriteFile(app / "Resources/Icons/Star.png", Png(2, 2));
        WriteFile(app / "Resources/UI/Loading.prefab", kLoginPrefab);
        std::string error;
        auto package = ApplicationPackage::Open(app, error);
        ASSERT_TRUE(package) << error;
        ApplicationPackage::Install(package);
    }
    // Resources are dropped while their application is still installed, and the base fixture is
    // torn down last.
    void TearDown() override {
        Resources::UnloadAll();
        ApplicationPackage::Install(nullptr);
        ContentTest::TearDown();
    }
    // The sweep has to be finished when the call returns: no frame is run before the checks.
    static void Unload() {
        auto done = Resources::UnloadUnusedAssets();
        ASSERT_TRUE(done);
        EXPECT_TRUE(done->isDone());
        EXPECT_EQ(done->progress(), 1.f);
    }
};

TEST_F(UnloadUnusedAssetsTest, BuiltInResourcesGoOnceNoRefHoldsThem) {
    Ref<TextAsset> note = Resources::Load<TextAsset>("Config/Note");
    // The pointer is used for its id and then dropped, so no Ref holds this text.
    const int otherId = Resources::Load<TextAsset>("Config/Other")->GetInstanceID();
    // Held through its sprite, the texture stays as long as the sprite does.
    Ref<Sprite> star = Resources::Load<Sprite>("Icons/Star");
    Ref<Texture2D> starTexture = star->texture();
    // Clears the direct reference, leaving the sprite as the one holder of the texture.
    starTexture = nullptr;
    Ref<GameObject> prefab = Resources::Load<GameObject>("UI/Loading");
    prefab = nullptr;
    ASSERT_TRUE(note && star);

    Unload();
    EXPECT_TRUE(note);
    EXPECT_EQ(Object::FindByInstanceID(otherId), nullptr);
    ASSERT_TRUE(star);
    EXPECT_TRUE(star->texture());
    EXPECT_TRUE(Resources::Load<GameObject>("UI/Loading")) << "templates are not assets";
    // The same pointer shows that the text was kept, not loaded again.
    EXPECT_EQ(Resources::Load<TextAsset>("Config/Note"), note.Get());

    const int textureId = star->texture()->GetInstanceID();
    // Counted while the sprite is still held, so it includes both the sprite and its texture.
    const size_t live = LiveAssetCount();
    star = nullptr;
    Unload();
    // One sweep must take both, although the texture becomes unused only when the sprite goes.
    EXPECT_EQ(LiveAssetCount(), live - 2) << "the sprite and then its texture";
    EXPECT_EQ(Object::FindByInstanceID(textureId), nullptr);
    auto* reloaded = Resources::Load<Texture2D>("Icons/Star");
    ASSERT_TRUE(reloaded);
    // A new id proves that the image was loaded afresh.
    EXPECT_NE(reloaded->GetInstanceID(), textureId);
}

// Two sweeps with the same references, one before and one after the bundle is unloaded, show that
// the bundle itself keeps its assets.
TEST_F(UnloadUnusedAssetsTest, ALoadedBundleKeepsItsAssetsAndAnUnloadedOneLetsThemGo) {
    auto bundle = AssetBundle::LoadFromFile(WriteSampleBundle(dir).string());
    ASSERT_TRUE(bundle);
    // Neither the text nor the material is held by a Ref; the sprite and the template below are.
    const int tipsId = bundle->LoadAsset<TextAsset>("Tips")->GetInstanceID();
    const int lineId = bundle->LoadAsset<Material>("Line")->GetInstanceID();
    Ref<Sprite> icon = bundle->LoadAsset<Sprite>("Icon");
    Ref<GameObject> login = bundle->LoadAsset<GameObject>("Login");

    Unload();
    EXPECT_NE(Object::FindByInstanceID(tipsId), nullptr);
    EXPECT_NE(Object::FindByInstanceID(lineId), nullptr);

    // False leaves the loaded objects alive, so it is the following sweep that removes the unheld
    // ones.
    bundle->Unload(false);
    Unload();
    EXPECT_EQ(Object::FindByInstanceID(tipsId), nullptr);
    EXPECT_EQ(Object::FindByInstanceID(lineId), nullptr);
    ASSERT_TRUE(icon);
    EXPECT_TRUE(icon->texture());
    EXPECT_TRUE(login);
    icon = nullptr;
    Unload();
    // The template is still held at this point, so templates do not count as live assets.
    EXPECT_EQ(LiveAssetCount(), 0u);
}

// The texture has no Ref and comes from neither a bundle nor Resources, yet the sweep must not
// take it.
TEST_F(UnloadUnusedAssetsTest, AssetsMadeByCodeAreLeftAlone) {
    auto* texture = Texture2D::Create(2, 2);
    ASSERT_TRUE(texture);
    const int id = texture->GetInstanceID();
    Unload();
    EXPECT_EQ(Object::FindByInstanceID(id), texture);
    // Sweeps pass it over, so the test has to destroy it itself.
    DestroyAsset(texture);
}

} // namespace
} // namespace kx::engine::test
