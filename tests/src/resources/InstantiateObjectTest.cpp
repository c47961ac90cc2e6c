/*
 * Checks instantiation spread over frames, in which an operation loads a template, makes an
 * instance and holds one reference to the template while that instance lives. The tests start an
 * operation, tick until it has finished and then end the instance, either through the engine or
 * through the operation's own Destroy. From there they follow the template's reference count,
 * which has to return to zero before the template can be unloaded. Cancelled and failed operations
 * must give their reference back too.
 */
#include "tests/src/resources/support/ResourceTestEnv.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/content/TextAsset.h"
#include "src/resources/InstantiateObject.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using engine::LogType;

constexpr const char* kHero = "Assets/ResSource/UI/Hero.prefab";
// Lies in the same bundle as the hero, so it loads properly but holds no object that could be
// instantiated.
constexpr const char* kNote = "Assets/ResSource/UI/Note.txt";
constexpr const char* kGone = "Assets/ResSource/Gone/Lost.prefab";

class InstantiateObjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        env.AddBuiltinContent({
            {"ui.bundle", {{kHero, test::TemplateFile("Hero")}, {kNote, "note"}}, {}},
            {"gone.bundle", {{kGone, test::TemplateFile("Lost")}}, {}, false},
        });
    }
    // Being done is not enough: the operation must also have left the shared list of running ones.
    // The tests can then check their subscribers and count further frames from an idle state.
    bool Finished(const InstantiateObject::Ptr& op) {
        return env.TickUntil([&] { return op->isDone() && Operation::Processing.empty(); });
    }

    test::ResourceTestEnv env;
};

TEST_F(InstantiateObjectTest, TheTemplateIsGivenBackOnALaterFrameOnceTheEngineDestroyedTheInstance) {
    int calls = 0;
    auto op = InstantiateObject::InstantiateAsync(kHero);
    op->completed.Add([&](Operation&) { ++calls; });
    EXPECT_EQ(op->status, OperationStatus::Processing);
    ASSERT_TRUE(Finished(op));
    EXPECT_EQ(op->status, OperationStatus::Success);
    EXPECT_EQ(calls, 1);
    ASSERT_NE(op->result.Get(), nullptr);
    EXPECT_EQ(op->result->name(), "Hero(Clone)");
    // Copied out because the operation's own pointer becomes null when it gives the template back,
    // while the count and status are still read after that.
    auto handle = op->asset;
    EXPECT_EQ(handle->reference.count, 1);

    env.Tick();
    EXPECT_EQ(InstantiateObject::AllObjects.size(), 1u) << "kept while its instance lives";

    // The operation is not told about this and has to notice later that its instance is gone. That
    // is why three ticks follow: one destroys the instance, one gives the template back and one
    // unloads it.
    engine::Destroy(op->result.Get());
    env.Tick(); // destroyed at the end of this frame
    EXPECT_EQ(handle->reference.count, 1);
    env.Tick(); // the clean-up pass gives the template back
    EXPECT_TRUE(InstantiateObject::AllObjects.empty());
    EXPECT_EQ(handle->reference.count, 0);
    EXPECT_EQ(op->asset, nullptr);
    env.Tick(); // and the unused pass unloads it
    EXPECT_EQ(handle->status, LoadableStatus::Unloaded);
    EXPECT_TRUE(Asset::Cache.empty());
}

TEST_F(InstantiateObjectTest, DestroyOnARunningInstantiationCancelsItAndNoInstanceIsMade) {
    auto op = InstantiateObject::InstantiateAsync(kHero);
    auto handle = op->asset;
    op->Destroy();
    EXPECT_EQ(op->status, OperationStatus::Failed);
    EXPECT_EQ(op->error, "User Cancelled");
    // The operation has failed already, so waiting for it would prove nothing. The template's
    // handle is the one that still has to lose its reference and be unloaded.
    ASSERT_TRUE(env.TickUntil([&] { return handle->status == LoadableStatus::Unloaded; }));
    EXPECT_EQ(op->result.Get(), nullptr);
    // Looks in the scene as well, since an empty result alone would not rule out a stray clone.
    EXPECT_EQ(engine::GameObject::Find("Hero(Clone)"), nullptr);
    EXPECT_TRUE(InstantiateObject::AllObjects.empty());
    EXPECT_TRUE(env.log.Contains("Unable to complete InstantiateObject with error: User Cancelled",
                                 LogType::Warning));
}

TEST_F(InstantiateObjectTest, DestroyOnAFinishedInstantiationDestroysTheInstanceAtOnce) {
    auto op = InstantiateObject::InstantiateAsync(kHero);
    ASSERT_TRUE(Finished(op));
    auto handle = op->asset;
    // Refers to the object itself and reads null once that is destroyed. Checking the operation's
    // result would not do, as that could be cleared while the object lives on. No tick follows, so
    // Destroy has to act within the call.
    engine::Ref<engine::GameObject> instance = op->result;
    op->Destroy();
    EXPECT_EQ(instance.Get(), nullptr);
    EXPECT_EQ(handle->reference.count, 0);
    op->Destroy(); // a second time changes nothing
    EXPECT_EQ(handle->reference.count, 0);
}

TEST_F(InstantiateObjectTest, FailuresEndTheOperationWithTheirTextAndNoInstance) {
    auto note = Asset::Load(kNote, typeid(engine::TextAsset), true); // the note's handle is a text one
    struct Case {
        const char* path;
        const char* error;
    };
    // A template whose bundle is missing: its failed handle gives back every reference when the
    // loadable pass completes it, so the unused pass has unloaded it before the operation looks.
    for (const Case& c : {Case{"Assets/ResSource/UI/None.prefab", "asset == null"},
                          Case{kGone, "asset.asset == null"}, Case{kNote, "asset.asset == null"}}) {
        std::string completedWith;
        auto op = InstantiateObject::InstantiateAsync(c.path);
        // Subscribing after the start is early enough even for the unknown path, because the
        // operation does not complete inside InstantiateAsync.
        op->completed.Add([&](Operation& done) { completedWith = done.error; });
        ASSERT_TRUE(Finished(op)) << c.path;
        EXPECT_EQ(op->status, OperationStatus::Failed);
        EXPECT_EQ(completedWith, c.error);
        EXPECT_EQ(op->result.Get(), nullptr);
    }
    env.Tick();
    EXPECT_TRUE(InstantiateObject::AllObjects.empty());
    // The load at the top holds 1 and the instantiation of the same path raised it to 2 for a
    // while. Back at 1, the note is still held by its first user.
    EXPECT_EQ(note->reference.count, 1) << "the failed instantiation gave its own reference back";
}

} // namespace
} // namespace kx
