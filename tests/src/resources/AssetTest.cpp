/*
 * Checks the life of reference-counted asset handles, from loading out of bundles through sharing
 * in a cache to unloading. The tests load from three small bundles, advance frames with env.Tick
 * and read the handle's status and count along with the static Cache and Unused containers.
 * Releasing the last reference only queues a handle; a later frame unloads it, and its bundles
 * follow, so checks for an unload come after a tick. A failed load ends the same way, with an
 * error text and a count of zero.
 */
#include "tests/src/resources/support/ResourceTestEnv.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"
#include "src/content/Bundle.h"
#include "src/resources/Asset.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using engine::LogType;
using engine::TextAsset;

constexpr const char* kText = "Assets/ResSource/Config/a.txt";
// No test loads this path itself. It gives shared.bundle some content, so that config.bundle has a
// real dependency to bring in and let go.
constexpr const char* kShared = "Assets/ResSource/Config/shared.txt";
// This path is known but its bundle file is not there, so a load yields a handle that fails. A
// path that is not known at all yields null instead.
constexpr const char* kGone = "Assets/ResSource/Gone/x.txt";

class AssetTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each entry gives the bundle name, its assets with their contents and its dependencies.
        // The trailing false leaves the bundle listed without writing its file.
        env.AddBuiltinContent({
            {"config.bundle", {{kText, "hello"}}, {"shared.bundle"}},
            {"shared.bundle", {{kShared, "shared"}}, {}},
            {"gone.bundle", {{kGone, "never written"}}, {}, false},
        });
    }
    bool Done(const Asset::Ptr& handle) {
        return env.TickUntil([&] { return handle->isDone(); });
    }

    test::ResourceTestEnv env;
};

TEST_F(AssetTest, TwoLoadsShareOneHandleUntilTheLastRelease) {
    auto first = Asset::Load(kText, typeid(TextAsset), true);
    auto second = Asset::Load(kText, typeid(TextAsset), true);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    EXPECT_EQ(first->reference.count, 2);
    ASSERT_NE(first->Get<TextAsset>(), nullptr);
    EXPECT_EQ(first->Get<TextAsset>()->text(), "hello");

    // The count goes from 2 to 1, so the handle must outlast the three frames that follow.
    first->Release();
    for (int i = 0; i < 3; ++i)
        env.Tick();
    EXPECT_EQ(first->status, LoadableStatus::SuccessToLoad);
    EXPECT_TRUE(Asset::Cache.contains(kText));
    EXPECT_NE(first->asset.Get(), nullptr);

    // The count reaches 0 here. The first tick unloads the asset and takes it out of the cache,
    // and one more is allowed for the bundles, which are let go only when the asset is unloaded.
    second->Release();
    env.Tick();
    EXPECT_EQ(first->status, LoadableStatus::Unloaded);
    EXPECT_FALSE(Asset::Cache.contains(kText));
    env.Tick();
    EXPECT_TRUE(Bundle::Cache.empty()) << "the bundle and its dependency go with the last asset";
    EXPECT_EQ(first->asset.Get(), nullptr);
}

TEST_F(AssetTest, ReleasedThenLoadedAgainBeforeTheUnusedPassStaysLoaded) {
    auto handle = Asset::Load(kText, typeid(TextAsset), true);
    // No tick lies between this release and the next load, so the handle is queued but still
    // cached and can be taken up again.
    handle->Release();
    ASSERT_EQ(Asset::Unused.size(), 1u);
    auto again = Asset::LoadAsync(kText, typeid(TextAsset));
    EXPECT_EQ(again, handle);
    // The unused pass has to look at the count again and drop the handle from its queue, because
    // the second load has raised it back to 1.
    for (int i = 0; i < 3; ++i)
        env.Tick();
    EXPECT_EQ(handle->status, LoadableStatus::SuccessToLoad);
    EXPECT_TRUE(Asset::Unused.empty());
    EXPECT_EQ(Asset::Cache.at(kText), handle);
    EXPECT_NE(handle->Get<TextAsset>(), nullptr);
}

TEST_F(AssetTest, AsyncLoadCompletesOnALaterFrameForEverySubscriber) {
    std::vector<std::string> calls;
    auto handle = Asset::LoadAsync(kText, typeid(TextAsset), [&](Asset& a) {
        calls.push_back("first:" + std::string(a.Get<TextAsset>() ? a.Get<TextAsset>()->text() : "null"));
    });
    // The cache is searched by path alone, so asking for another type gives this same handle and
    // starts no second load. It still takes a reference, hence the count of 2 at the end.
    auto same =
        Asset::LoadAsync(kText, typeid(engine::Texture2D), [&](Asset&) { calls.push_back("second"); });
    EXPECT_EQ(same, handle);
    EXPECT_EQ(handle->type, std::type_index(typeid(TextAsset))) << "the first type stays";
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(Done(handle));
    env.Tick(); // the loadable pass completes it after it finished
    EXPECT_EQ(calls, (std::vector<std::string>{"first:hello", "second"}));
    EXPECT_EQ(handle->progress, 1.0f);
    EXPECT_EQ(handle->reference.count, 2);
}

TEST_F(AssetTest, UnknownPathsGiveNullAndLogOnlyWhenAsked) {
    struct Case {
        const char* path;
        bool isShowLog;
        bool logged;
    };
    // The first two rows differ only in the log flag. The third asks for logging and still expects
    // none, as a missing script path is not reported.
    for (const Case& c :
         {Case{"Assets/ResSource/none.txt", true, true}, Case{"Assets/ResSource/none.txt", false, false},
          Case{"Scripts/None.lua.txt", true, false}}) {
        // Without this the line logged for the first row would also be found for the second, which
        // has the same path.
        env.log.Clear();
        EXPECT_EQ(Asset::Load(c.path, typeid(TextAsset), c.isShowLog), nullptr) << c.path;
        EXPECT_EQ(Asset::LoadAsync(c.path, typeid(TextAsset), {}, c.isShowLog), nullptr) << c.path;
        EXPECT_EQ(env.log.Contains("FileNotFoundException " + std::string(c.path), LogType::Error), c.logged)
            << c.path << " " << c.isShowLog;
    }
    EXPECT_TRUE(Asset::Cache.empty());
}

TEST_F(AssetTest, ShortNamesResolveToTheFullPath) {
    // The handle is stored under the full path, so the short and the long spelling meet in one
    // cache entry.
    auto handle = Asset::Load("a.txt", typeid(TextAsset), true);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(handle->pathOrURL, kText);
    EXPECT_EQ(Asset::Load(kText, typeid(TextAsset), true), handle);
}

TEST_F(AssetTest, FailuresFinishWithTheirTextRunTheSubscribersAndGiveTheReferenceBack) {
    struct Case {
        const char* path;
        bool sync;
        const char* error;
    };
    // The first two rows fail at the missing bundle, the last two because a text is asked for as a
    // texture. Synchronous and asynchronous loads fail at different steps with different texts, so
    // each cause is tried both ways.
    for (const Case& c :
         {Case{kGone, true, "dependencies.assetBundle == null"}, Case{kGone, false, "assetBundle == null"},
          Case{kText, true, "target == null"}, Case{kText, false, "asset == null"}}) {
        std::string called;
        auto handle = c.sync ? Asset::Load(c.path, typeid(engine::Texture2D), true)
                             : Asset::LoadAsync(c.path, typeid(engine::Texture2D));
        ASSERT_NE(handle, nullptr);
        if (c.sync) {
            EXPECT_EQ(handle->status, LoadableStatus::FailedToLoad) << "finished on return";
        }
        // A synchronous load has already failed by now, yet a subscriber added afterwards is still
        // called on a later tick.
        handle->completed.Add([&](Asset& a) { called = a.error; });
        ASSERT_TRUE(env.TickUntil([&] { return !called.empty(); })) << c.error;
        EXPECT_EQ(called, c.error);
        EXPECT_EQ(handle->asset.Get(), nullptr);
        EXPECT_EQ(handle->reference.count, 0) << c.error;
        // The next row may use the same path. A failed handle left in the cache would be given out
        // again there, and its old error would be tested.
        EXPECT_FALSE(Asset::Cache.contains(c.path)) << "unloaded by the unused pass";
        EXPECT_TRUE(
            env.log.Contains("Unable to load BundledAsset " + std::string(c.path) + " with error: " + c.error,
                             LogType::Error));
    }
}

TEST_F(AssetTest, KeepAliveOnLoadIgnoresEveryLaterRelease) {
    auto handle = Asset::Load(kText, typeid(TextAsset), true);
    // One load and two releases would bring the count to -1. Once the handle is kept alive, it
    // stays at 1 and is not queued for unloading.
    Asset::KeepAliveOnLoad(handle);
    handle->Release();
    handle->Release();
    env.Tick();
    EXPECT_EQ(handle->reference.count, 1);
    EXPECT_TRUE(Asset::Unused.empty());
    EXPECT_EQ(handle->status, LoadableStatus::SuccessToLoad);
}

} // namespace
} // namespace kx
