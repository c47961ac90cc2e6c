/*
 * Checks who may free an engine texture that toolkit textures wrap. User counts only keep track;
 * freeing happens in Dispose, by the destroy method, and a region cut from an atlas leaves the
 * native texture to that atlas. Fake textures count the calls they receive, and the last test
 * repeats the rule with real engine textures.
 */
#include "platform/kelp/NTexture.h"
#include "platform/engine/content/AssetObject.h"
#include "platform/kelp/EngineTexture.h"

#include "KelpTestSupport.h"

namespace kx::kelp {
namespace {

using NTextureTest = test::KelpTest;

TEST_F(NTextureTest, CountsUsersWithoutGoingBelowZero) {
    auto native = std::make_shared<test::FakeTexture>(4, 4);
    NTexture texture(native, engine::Rect(1, 1, 2, 3));
    // The size comes from the region, 2x3, not from the 4x4 native texture.
    EXPECT_EQ(texture.width(), 2);
    EXPECT_EQ(texture.height(), 3);
    texture.AddRef();
    texture.AddRef();
    EXPECT_EQ(texture.refCount(), 2);
    texture.ReleaseRef();
    texture.ReleaseRef();
    // One release too many: the count stays at 0 and a warning is logged.
    texture.ReleaseRef();
    EXPECT_EQ(texture.refCount(), 0);
    EXPECT_TRUE(log.Contains("released more often than referenced", engine::LogType::Warning));
    EXPECT_EQ(native->destroyed + native->unloaded, 0) << "a count of 0 frees nothing by itself";
}

TEST_F(NTextureTest, DisposeHandsTheEngineTextureBackByItsDestroyMethod) {
    struct Case {
        DestroyMethod method;
        int destroyed, unloaded;
    };
    for (const Case& c : {Case{DestroyMethod::Destroy, 1, 0}, Case{DestroyMethod::Unload, 0, 1},
                          Case{DestroyMethod::None, 0, 0}}) {
        auto native = std::make_shared<test::FakeTexture>(4, 4);
        NTexture texture(native, c.method);
        EXPECT_EQ(texture.region(), engine::Rect(0, 0, 4, 4));
        texture.Dispose();
        // The second Dispose must do nothing, or the expected counts of 1 would become 2.
        texture.Dispose();
        EXPECT_TRUE(texture.disposed());
        EXPECT_FALSE(texture.nativeTexture());
        EXPECT_EQ(native->destroyed, c.destroyed) << static_cast<int>(c.method);
        EXPECT_EQ(native->unloaded, c.unloaded) << static_cast<int>(c.method);
    }
}

TEST_F(NTextureTest, DisposingARegionLeavesItsAtlas) {
    auto native = std::make_shared<test::FakeTexture>(64, 64);
    auto atlas = std::make_shared<NTexture>(native, DestroyMethod::Destroy);
    NTexture region(atlas, engine::Rect(0, 0, 8, 8));
    EXPECT_EQ(region.nativeTexture(), native);
    // Even when told to destroy, a region spares the native texture, which other regions of the
    // atlas may still show.
    region.SetDestroyMethod(DestroyMethod::Destroy);
    region.Dispose();
    EXPECT_EQ(native->destroyed, 0);
    EXPECT_FALSE(atlas->disposed());
    atlas->Dispose();
    EXPECT_EQ(native->destroyed, 1);
}

TEST_F(NTextureTest, EngineTexturesAreDestroyedOnlyWhenTheToolkitOwnsThem) {
    struct Case {
        DestroyMethod method;
        bool destroyed;
    };
    for (const Case& c : {Case{DestroyMethod::Destroy, true}, Case{DestroyMethod::Unload, false},
                          Case{DestroyMethod::None, false}}) {
        engine::Ref<engine::Texture2D> native = engine::Texture2D::Create(16, 8, "Logo");
        NTexturePtr texture = MakeNTexture(native.Get(), engine::Rect(0, 0, 16, 8), c.method);
        EXPECT_EQ(texture->nativeTexture()->width(), 16);
        texture->Dispose();
        // The reference reads as null once the texture is destroyed, which must happen for Destroy
        // alone.
        EXPECT_EQ(native.Get() == nullptr, c.destroyed) << static_cast<int>(c.method);
        // Unload and None leave the texture alive, so the test has to destroy it itself.
        engine::DestroyAsset(native.Get());
    }
}

} // namespace
} // namespace kx::kelp
