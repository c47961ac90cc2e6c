/*
 * Checks the two line effects by comparing the points they write to a LineRenderer with a
 * quadratic curve computed separately in the test. Both effects work out a control point, then
 * fill the renderer with points that leave out the start and finish on the end. The arc test
 * varies the number of segments, and the lightning test moves between followed objects, fixed
 * points, stopped time and a disabled object. The last test drives Rebuild by hand to follow the
 * texture scrolling frame by frame.
 */
#include "src/battle/LineEffects.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/content/Material.h"
#include "platform/engine/content/Renderers.h"
#include "src/battle/BattleComponents.h"
#include "tests/src/content/support/ContentTestEnv.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using battle::BeizerLine;
using battle::UVChainLightning;
using engine::GameObject;
using engine::LineRenderer;
using engine::Vector3;

// The tolerance of 1e-4 allows for rounding, since the expected points are computed in double and
// narrowed to float.
void ExpectNear(Vector3 a, Vector3 b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4) << what;
}

// B(t) written out per coordinate.
Vector3 Quadratic(Vector3 p0, Vector3 p1, Vector3 p2, double t) {
    // Weights one coordinate of the three points; at t = 0.5 the weights are 0.25, 0.5 and 0.25.
    auto f = [&](float a, float b, float c) {
        return static_cast<float>((1 - t) * (1 - t) * a + 2 * (1 - t) * t * b + t * t * c);
    };
    return {f(p0.x, p1.x, p2.x), f(p0.y, p1.y, p2.y), f(p0.z, p1.z, p2.z)};
}

class LineEffectsTest : public ::testing::Test {
protected:
    void SetUp() override { battle::RegisterBattleComponents(); }
    // The time scale is static, so it is put back even when a test stops halfway with time at 0.
    void TearDown() override { engine::Time::SetTimeScale(1); }

    // Adds the LineRenderer before the effect, which draws through it, and hands both back: the
    // renderer through the reference and the effect as the result.
    template <class T> T* Effect(LineRenderer*& renderer) {
        GameObject* go = GameObject::Create("Effect");
        renderer = go->AddComponent<LineRenderer>();
        return go->AddComponent<T>();
    }

    test::ContentTestEnv env;
};

TEST_F(LineEffectsTest, TheArcIsTheNPointsAfterTheStartWithTheDetailClampedAndTheControlPointAtTheHeight) {
    struct Case {
        int detail, segments;
    } cases[] = {{0, 1}, {1, 1}, {-5, 1}, {2, 2}, {7, 7}, {100, 100}, {101, 100}, {500, 100}};
    // The control point has the middle x and z, (0 + 10) / 2 = 5 and (0 - 4) / 2 = -2, while its y
    // is _hight itself. With detail 2 the first point is at t = 0.5, which gives (5, 5, -2), and
    // the second is the end.
    const Vector3 p0(0, 1, 0), p2(10, 3, -4);
    for (const auto& c : cases) {
        LineRenderer* renderer = nullptr;
        auto* line = Effect<BeizerLine>(renderer);
        line->_StartPos = p0;
        line->_EndPos = p2;
        line->_hight = 8;
        line->_detail = c.detail;
        env.Tick();
        const std::string what = "detail " + std::to_string(c.detail);
        EXPECT_EQ(line->_detail, c.segments) << what << ": stored back clamped";
        ASSERT_EQ(renderer->positionCount(), c.segments) << what;
        const Vector3 control(5, 8, -2);
        ExpectNear(line->midPos, control, what + " control point");
        for (int i = 1; i <= c.segments; ++i)
            ExpectNear(renderer->GetPosition(i - 1), Quadratic(p0, control, p2, double(i) / c.segments),
                       what + " point " + std::to_string(i));
        ExpectNear(renderer->GetPosition(c.segments - 1), p2, what + ": the end point is drawn");
        // Removed at once so that lines from earlier cases are not updated again in the next tick.
        engine::DestroyImmediate(line->gameObject());
    }
}

TEST_F(LineEffectsTest, TheLightningJoinsTwoObjectsThroughAControlPointAtTheSummedHeightsPlusTen) {
    LineRenderer* renderer = nullptr;
    auto* chain = Effect<UVChainLightning>(renderer);
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform().SetPosition({0, 1, 0});
    b->transform().SetPosition({6, 2, 4});
    chain->start = &a->transform();
    chain->target = &b->transform();
    chain->yOffset_Start = 1;
    chain->yOffset_End = 0.5f;
    chain->mOffsetEndPos = {0, 0, 1};
    env.Tick();
    // The start is A raised by 1, and the end is B raised by 0.5 and moved by 1 in z. The control
    // height is 2 + 2.5 + 10 = 14.5. With 100 points the first lies at t = 0.01, not on the start.
    const Vector3 from(0, 2, 0), to(6, 2.5f, 5), control(3, 14.5f, 2.5f);
    ExpectNear(chain->midPos, control, "control point");
    ASSERT_EQ(renderer->positionCount(), 100);
    ExpectNear(renderer->GetPosition(0), Quadratic(from, control, to, 0.01), "first point");
    ExpectNear(renderer->GetPosition(99), to, "last point");

    // Without the objects, the fixed points.
    chain->start = nullptr;
    chain->target = nullptr;
    chain->mStartPos = {1, 0, 1};
    chain->mEndPos = {3, 0, 3};
    env.Tick();
    // The height is 0 + 0 + 10, so the y offsets of 1 and 0.5 and the end offset in z, all still
    // set, do not apply to fixed points.
    ExpectNear(chain->midPos, {2, 10, 2}, "fixed points' control point");

    // Time stopped: the line keeps its last shape.
    chain->mEndPos = {30, 0, 30};
    engine::Time::SetTimeScale(0);
    env.Tick();
    ExpectNear(renderer->GetPosition(99), {3, 0, 3}, "time scale 0");
    engine::Time::SetTimeScale(1);

    // The start was cleared above, so it is set again to make the forgetting visible.
    chain->start = &a->transform();
    chain->gameObject()->SetActive(false);
    EXPECT_EQ(renderer->positionCount(), 0) << "disabling clears the line";
    EXPECT_EQ(chain->start.Get(), nullptr) << "and forgets the objects";
    EXPECT_TRUE(chain->_linePosList.empty());
}

TEST_F(LineEffectsTest, ATextureOffsetPastOneWaitsForTheLoopDelayThenRestarts) {
    LineRenderer* renderer = nullptr;
    auto* line = Effect<BeizerLine>(renderer);
    engine::MaterialData data;
    data.shader = "Lines";
    data.textures["_MainTex"] = {};
    renderer->SetSharedMaterial(engine::Material::Create("Arc", data));
    line->offsetXSpeed = 1;
    line->offsetYSpeed = -2;
    line->loopDelay = 0.3f;
    // The x offset reaches 1 in frame 3. After a further 0.25 s the delay of 0.3 s has not passed,
    // so it scrolls on to 1.25; after 0.5 s it restarts at 0. The y offset moves twice as fast and
    // backwards, reaches -1 in frame 1 and restarts in frame 3, so each axis keeps its own wait.
    const float expectedX[] = {0.25f, 0.5f, 0.75f, 1.0f, 1.25f, 0, 0.25f};
    const float expectedY[] = {-0.5f, -1.0f, -1.5f, 0, -0.5f, -1.0f, -1.5f};
    for (int frame = 0; frame < 7; ++frame) {
        // Rebuild is called directly with a fixed step, so the expected values do not depend on
        // the clock.
        line->Rebuild(0.25f);
        const auto offset = renderer->material()->GetTextureOffset("_MainTex");
        EXPECT_FLOAT_EQ(offset.x, expectedX[frame]) << "frame " << frame;
        EXPECT_FLOAT_EQ(offset.y, expectedY[frame]) << "frame " << frame;
    }
    // The shared material's offset stays 0 although material() has been scrolling, so other users
    // of the shared one are unaffected.
    EXPECT_FLOAT_EQ(renderer->sharedMaterial()->GetTextureOffset("_MainTex").x, 0)
        << "the object's own copy scrolls";
}

} // namespace
} // namespace kx
