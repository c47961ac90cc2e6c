/*
 * Checks the reader of skeleton data and the component that poses bones from it. Each test starts
 * from the text kHero parsed into data, which reaches a SkeletonAnimation either directly or
 * through the static DataLoader. The engine and the fixture share one manual clock, so Tick moves
 * an animation by an exact time. The engine is global state and is therefore reset both before and
 * after each test.
 */
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/content/Renderers.h"
#include "platform/skeleton/SkeletonAnimation.h"
#include "platform/skeleton/SkeletonComponents.h"

#include <gtest/gtest.h>

#include <memory>

namespace kx::skeleton {
namespace {

// The bones form a chain in which each follows its parent. At set-up the root is at (1, 0), the
// body at (1, 1) and the arm at (3, 1), turned by 90 degrees. The weapon slot has no attachment of
// its own and the default skin adds none, so only the red skin can fill it.
constexpr const char* kHero = R"({"name": "hero",
  "bones": [{"name": "root", "x": 1}, {"name": "body", "parent": "root", "y": 1},
            {"name": "arm", "parent": "body", "x": 2, "rotation": 90}],
  "slots": [{"name": "torso", "bone": "body", "attachment": "torso"}, {"name": "weapon", "bone": "arm"}],
  "skins": [{"name": "default"}, {"name": "red", "attachments": {"torso": "torso_red", "weapon": "axe"}}],
  "animations": [
    {"name": "idle", "duration": 1, "timelines": [{"bone": "body", "keys": [{"time": 0, "y": 0}, {"time": 1, "y": 2}]}]},
    {"name": "swing", "duration": 0.5, "timelines": [
      {"bone": "arm", "keys": [{"time": 0.1, "rotation": 0}, {"time": 0.5, "rotation": -90}]}]}]})";

class SkeletonTest : public ::testing::Test {
protected:
    // The clock is handed over after Reset, to the engine the test will use. If kHero is refused,
    // the assertion stops the test with the reader's own message.
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::Instance().SetClock(clock);
        RegisterSkeletonComponents();
        std::string error;
        data = SkeletonData::Parse(kHero, error);
        ASSERT_NE(data, nullptr) << error;
    }
    void TearDown() override { engine::Engine::Reset(); }
    // The clock moves before the engine runs its frame, so that this frame already sees the added
    // time.
    void Tick(double seconds) {
        clock->Advance(seconds);
        engine::Engine::Instance().Tick();
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    SkeletonData::Ptr data;
};

TEST_F(SkeletonTest, TheReaderRefusesMalformedSkeletons) {
    // A parent has to come earlier in the list, so naming a later bone fails although that bone
    // exists. The number 1e300 is finite as a double but beyond the range of a float, and is
    // refused with the same message as a string.
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"[1]", "skeleton data is not a JSON object"},
        {R"({"bones": []})", "skeleton data has no bones"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
         "bone a: parent \"b\" is not an earlier bone"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "bone a: duplicate name"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "bone a: \"x\" is not a finite number"},
        {R"({"bones": [{"name": "a", "x": 1e300}]})", "bone a: \"x\" is not a finite number"},
        {R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "z"}]})",
         "slot s: unknown bone \"z\""},
        {R"({"bones": [{"name": "a"}], "skins": [{"name": "k", "attachments": {"s": "x"}}]})",
         "skin k: unknown slot \"s\""},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "timelines": [{"bone": "a", "keys": [
            {"time": 1}, {"time": 0.5}]}]}]})",
         "animation n: keys out of time order"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "timelines": [{"bone": "a", "keys": []}]}]})",
         "animation n: a timeline without keys"},
        {R"({"bones": [{"name": "a"}], "animations": [{"name": "n", "duration": -1}]})",
         "animation n: negative duration"},
        {R"({"bones": {"name": "a"}})", "\"bones\" is not a list"},
    };
    // The error string is new for each case, so a message left by an earlier one cannot pass for
    // this one's.
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(SkeletonData::Parse(c.json, error), nullptr) << c.json;
        EXPECT_EQ(error, c.error) << c.json;
    }
}

TEST_F(SkeletonTest, SkinsChangeByNameAndAMissingSkinLeavesTheSkin) {
    auto* go = engine::GameObject::Create("Hero");
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    // Adding the component is enough to bring the renderer along; no skeleton data has been set
    // yet.
    EXPECT_NE(go->GetComponent<engine::MeshRenderer>(), nullptr) << "draws through a mesh renderer";
    skeleton->SetSkeletonData(data);
    EXPECT_EQ(skeleton->skinName(), "");
    EXPECT_EQ(skeleton->GetAttachment("torso"), "torso") << "the slot's own attachment without a skin";
    EXPECT_TRUE(skeleton->SetSkin("red"));
    // The skin's entry goes before the slot's own attachment. The weapon slot has none of its own,
    // so its axe comes from the skin alone.
    EXPECT_EQ(skeleton->GetAttachment("torso"), "torso_red");
    EXPECT_EQ(skeleton->GetAttachment("weapon"), "axe");
    EXPECT_FALSE(skeleton->SetSkin("blue"));
    EXPECT_EQ(skeleton->skinName(), "red");
    EXPECT_TRUE(skeleton->SetSkin("default"));
    // The default skin has no entry for the weapon, so the lookup falls back to the slot, which is
    // empty too. An unknown slot name gives the same empty answer instead of failing.
    EXPECT_EQ(skeleton->GetAttachment("weapon"), "");
    EXPECT_EQ(skeleton->GetAttachment("nothing"), "");
}

TEST_F(SkeletonTest, TheCurrentAnimationIsSampledEachFrameAndPosesTheBonesThroughTheirParents) {
    auto* go = engine::GameObject::Create("Hero");
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    // Set before the data, so that SetSkeletonData starts idle without a call to SetAnimation.
    skeleton->animationName = "idle";
    skeleton->SetSkeletonData(data);
    EXPECT_EQ(skeleton->currentAnimationName(), "idle");
    ASSERT_EQ(skeleton->bones().size(), 3u);
    Tick(0.25);
    Tick(0.25);
    // Key values are added to the set-up pose: at 0.5 s the keys give 1, and the body's own y of 1
    // makes it 2.
    const auto& body = skeleton->bones()[1];
    EXPECT_NEAR(body.y, 1 + 0.5 * 2, 1e-4) << "half way through idle";
    EXPECT_NEAR(body.worldX, 1, 1e-4);
    // The body is at (1, 2) and not turned, so the arm's x of 2 puts it at (3, 2), and its world
    // rotation is just its own 90 degrees.
    const auto& arm = skeleton->bones()[2];
    EXPECT_NEAR(arm.worldX, 3, 1e-4);
    EXPECT_NEAR(arm.worldY, 2, 1e-4);
    EXPECT_NEAR(arm.worldRotation, 90, 1e-4);
    Tick(0.75); // loops: 1.25 s is 0.25 s in
    // A quarter of the way from 0 to 2 is 0.5, which is added to the set-up y of 1.
    EXPECT_NEAR(skeleton->bones()[1].y, 1.5, 1e-4);

    // An unknown name returns false and leaves idle as the current animation.
    EXPECT_FALSE(skeleton->SetAnimation("dance", true));
    EXPECT_EQ(skeleton->currentAnimationName(), "idle");
    ASSERT_TRUE(skeleton->SetAnimation("swing", false));
    skeleton->Sample(0.05f);
    EXPECT_NEAR(skeleton->bones()[2].rotation, 90, 1e-4) << "before the first key the first key holds";
    // 0.3 s lies half way between the keys at 0.1 and 0.5, so the key value is -45, added to the
    // set-up 90.
    skeleton->Sample(0.3f);
    EXPECT_NEAR(skeleton->bones()[2].rotation, 90 - 45, 1e-4);
    // Idle had last moved the body to 1.5, so this also shows that a sample starts from the set-up
    // pose and not from the previous one.
    EXPECT_NEAR(skeleton->bones()[1].y, 1, 1e-4) << "bones without a timeline keep their set-up pose";
    // Two seconds go well past the duration of 0.5 s; the last key's -90 cancels the set-up 90.
    skeleton->Advance(2);
    EXPECT_NEAR(skeleton->bones()[2].rotation, 0, 1e-4) << "a one-shot animation holds its end";
}

TEST_F(SkeletonTest, AComponentNamingItsDataLoadsItWhenCreatedWithItsSkinAndAnimation) {
    std::string asked;
    // Notes the path it was asked for and answers null for a path other than hero.asset, which
    // gives the second component its failed load.
    SkeletonAnimation::DataLoader = [&](const std::string& path) {
        asked = path;
        return path == "hero.asset" ? data : nullptr;
    };
    auto* go = engine::GameObject::Create("Hero");
    // The object stays inactive while the fields are filled, because the component reads them on
    // activation. On an active object it would be created before they were set.
    go->SetActive(false);
    auto* skeleton = go->AddComponent<SkeletonAnimation>();
    skeleton->skeletonDataPath = "hero.asset";
    skeleton->initialSkinName = "red";
    skeleton->animationName = "swing";
    go->SetActive(true);
    EXPECT_EQ(asked, "hero.asset");
    ASSERT_TRUE(skeleton->valid());
    EXPECT_EQ(skeleton->skinName(), "red");
    EXPECT_EQ(skeleton->currentAnimationName(), "swing");

    auto* other = engine::GameObject::Create("Other");
    other->SetActive(false);
    auto* missing = other->AddComponent<SkeletonAnimation>();
    missing->skeletonDataPath = "none.asset";
    other->SetActive(true);
    EXPECT_FALSE(missing->valid());
    Tick(0.1); // a component without data does nothing per frame
    // The loader is static and refers to this test's locals, so it is cleared before they go out
    // of scope.
    SkeletonAnimation::DataLoader = nullptr;
}

} // namespace
} // namespace kx::skeleton
