/*
 * Checks how BattleCameraManager fits the cameras of a rig to the screen's shape and how it shakes
 * the rig. Adding the component already sets the fields of view, so the tests set the screen and
 * the design resolution before they add it. The design resolution is global, so the fixture sets
 * it to 1080 x 1920 for each test and resets it afterwards. Frames are run through env, with their
 * length in milliseconds.
 */
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Random.h"
#include "platform/engine/Screen.h"
#include "platform/kelp/UIContentScaler.h"
#include "src/battle/BattleCameraManager.h"
#include "src/battle/BattleComponents.h"
#include "tests/src/content/support/ContentTestEnv.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using battle::BattleCameraManager;
using engine::Camera;
using engine::GameObject;
using engine::Vector3;

class BattleCameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        battle::RegisterBattleComponents();
        kelp::UIContentScaler::SetDesignResolution(1080, 1920);
    }
    void TearDown() override { kelp::UIContentScaler::Reset(); }

    // A rig with a camera on itself, an active child camera and an inactive one, all at `fov`.
    GameObject* Rig(float fov) {
        // The tests index the cameras as 0 for the rig's own, 1 for Main and 2 for Off, so they
        // count on this order.
        GameObject* rig = GameObject::Create("CameraRig");
        rig->AddComponent<Camera>()->fieldOfView = fov;
        GameObject* child = GameObject::Create("Main");
        child->transform().SetParent(&rig->transform(), false);
        child->AddComponent<Camera>()->fieldOfView = fov;
        GameObject* off = GameObject::Create("Off");
        off->transform().SetParent(&rig->transform(), false);
        off->AddComponent<Camera>()->fieldOfView = fov;
        // Switched off before the manager is added, so the manager meets it as inactive, while a
        // search that includes inactive objects still finds it.
        off->SetActive(false);
        return rig;
    }

    test::ContentTestEnv env;
};

TEST_F(BattleCameraTest, TheFieldOfViewFollowsTheScreensShapeAgainstTheDesignResolution) {
    struct Case {
        const char* shape;
        int width, height;
    } cases[] = {{"portrait 9:16", 1080, 1920},
                 {"landscape 16:9", 1920, 1080},
                 {"4:3", 1440, 1080},
                 {"21:9", 2520, 1080},
                 {"portrait 3:4", 1080, 1440}};
    for (const auto& c : cases) {
        engine::Screen::SetResolution(c.width, c.height);
        GameObject* rig = Rig(60);
        rig->AddComponent<BattleCameraManager>();
        const float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        // On 1920 x 1080 the aspect is 1.78 and 0.5625 x 60 / 1.78 gives about 19 degrees; on 1080
        // x 1440 it is 0.75, which gives 45. On the design's own shape the two ratios cancel out.
        const float expected = (1080.0f / 1920.0f) * 60.0f / aspect;
        auto cameras = rig->GetComponentsInChildren<Camera>(true);
        ASSERT_EQ(cameras.size(), 3u);
        EXPECT_FLOAT_EQ(cameras[0]->fieldOfView, expected) << c.shape;
        EXPECT_FLOAT_EQ(cameras[1]->fieldOfView, expected) << c.shape;
        EXPECT_FLOAT_EQ(cameras[2]->fieldOfView, 60) << c.shape << ": an inactive camera is left";
        // Removes the rig at once, so that the next shape starts with a rig of its own.
        engine::DestroyImmediate(rig);
    }
    engine::Screen::SetResolution(1080, 1920);
    // An angle other than 60 shows that the result is scaled from the camera's own value and not
    // from a fixed one.
    GameObject* same = Rig(45);
    same->AddComponent<BattleCameraManager>();
    EXPECT_FLOAT_EQ(same->GetComponent<Camera>()->fieldOfView, 45) << "the design's shape keeps its angle";
}

TEST_F(BattleCameraTest, ADesignResolutionOfZeroLeavesEveryFieldOfView) {
    // With the normal design resolution this screen would turn 60 degrees into about 19, so an
    // unchanged angle shows that the zero was noticed. By the ratio alone, a width of 0 would give
    // an angle of 0 and a height of 0 would divide by zero.
    engine::Screen::SetResolution(1920, 1080);
    for (auto [x, y] : {std::pair{0, 1920}, std::pair{1080, 0}}) {
        kelp::UIContentScaler::SetDesignResolution(x, y);
        GameObject* rig = Rig(60);
        auto* manager = rig->AddComponent<BattleCameraManager>();
        // Adding the component has already had its chance to change the angles; the direct call
        // must leave them as well.
        manager->SetCamaraFov();
        for (Camera* cam : rig->GetComponentsInChildren<Camera>(true))
            EXPECT_FLOAT_EQ(cam->fieldOfView, 60) << x << "x" << y;
        engine::DestroyImmediate(rig);
    }
}

TEST_F(BattleCameraTest, AShakeMovesTheRigUntilItsTimeHasPassedThenPutsItBackAndIgnoresRequestsMeanwhile) {
    // A fixed seed makes the random targets the same in each run, which the count of moved frames
    // relies on.
    engine::Random::InitState(7);
    GameObject* rig = GameObject::Create("CameraRig");
    rig->transform().SetPosition({1, 2, 3});
    auto* manager = rig->AddComponent<BattleCameraManager>();
    EXPECT_FLOAT_EQ(manager->ShakeTime, 0.5f);
    EXPECT_FLOAT_EQ(manager->ShakeAmount, 1);
    EXPECT_FLOAT_EQ(manager->ShakeSpeed, 1);
    env.Tick(125);

    // Speed x frame time >= 1: the rig jumps to each target, within the amount of the origin.
    manager->CameraShake(0.5f, 100, 2);
    manager->CameraShake(5, 100, 0.01f); // same frame: ignored
    EXPECT_TRUE(manager->shaking());
    int moved = 0;
    // Three frames of 0.125 s add up to 0.375 s, still below the shake time of 0.5 s. A speed of
    // 100 times 0.125 is 12.5, well over the 1 needed to reach a target within one frame.
    for (int frame = 1; frame <= 3; ++frame) {
        env.Tick(125);
        const Vector3 at = rig->transform().position();
        const Vector3 d = at - Vector3(1, 2, 3);
        EXPECT_LE(d.magnitude(), 2.0f + 1e-4f) << frame;
        // A random target can lie very near the origin, so two moved frames out of three are
        // enough below.
        moved += d.magnitude() > 1e-3f;
        EXPECT_TRUE(manager->shaking()) << "elapsed " << 0.125 * frame << " s";
    }
    EXPECT_GE(moved, 2) << "the first call's amount (2), not the second's";
    env.Tick(125); // the summed frame times reach 0.5
    EXPECT_FALSE(manager->shaking());
    const Vector3 back = rig->transform().position();
    EXPECT_FLOAT_EQ(back.x, 1);
    EXPECT_FLOAT_EQ(back.y, 2);
    EXPECT_FLOAT_EQ(back.z, 3);
    env.Tick(125);
    EXPECT_FLOAT_EQ(rig->transform().position().x, 1) << "the second request did not start later";

    // The request takes effect in the call itself; no frame has to pass before shaking() answers
    // true.
    manager->CameraShake(0.25f, 1, 1);
    EXPECT_TRUE(manager->shaking()) << "a new shake once idle";
}

} // namespace
} // namespace kx
