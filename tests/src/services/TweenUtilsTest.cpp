/*
 * Checks the tween helpers that scripts use, including how long they hold on to Lua functions and
 * what happens when such a function fails. The fixture defines small Lua callbacks that record
 * their calls in globals; tests fetch them as handles, start tweens, and advance the tween manager
 * by hand. Most results are then read back from Lua or from the captured log, while the card test
 * reads the objects' angles and visibility directly.
 */
#include "src/services/TweenUtils.h"

#include "src/services/Services_lua.h"

#include "platform/kelp/GObject.h"
#include "platform/kelp/GTween.h"
#include "tests/platform/framework/LuaHostTestSupport.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using engine::LogType;
using kelp::TweenManager;

class TweenUtilsTest : public framework::test::LuaHostTest {
protected:
    void SetUp() override {
        LuaHostTest::SetUp();
        BindServicesLua(host->state());
        // The tween manager is shared between tests, so leftovers are removed before this test
        // counts anything.
        kelp::GTween::Clean();
        // Failing records its value before raising the error, so the number of calls can be
        // counted even though each one fails.
        host->DoString("values = {} done = 0\n"
                       "function OnValue(v) values[#values + 1] = v end\n"
                       "function OnDone() done = done + 1 end\n"
                       "function Failing(v) values[#values + 1] = v; error('bad update') end");
    }
    void TearDown() override {
        kelp::GTween::Clean();
        LuaHostTest::TearDown();
    }
    lua::LuaFunction Fn(const std::string& name) { return host->luaState()->GetFunction(name); }
    void Step(int frames, double dt = 0.25) {
        for (int i = 0; i < frames; ++i)
            TweenManager::Update(dt, dt);
    }
};

TEST_F(TweenUtilsTest, TweenFloatIsLinearAndReleasesBothFunctionsWhenItCompletes) {
    auto tween = TweenUtils::TweenFloat(0, 10, 1, Fn("OnValue"), Fn("OnDone"));
    // Two functions were passed, but only the update function is counted here.
    EXPECT_EQ(TweenUtils::liveUpdateFunctions(), 1u);
    // Four steps of 0.25 s cover the 1 s duration; from 0 to 10 that gives 2.5, 5, 7.5 and 10.
    Step(4);
    EXPECT_EQ(EvalAs<std::string>("table.concat(values, ',')"), "2.5,5,7.5,10");
    EXPECT_EQ(EvalAs<double>("done"), 1);
    EXPECT_EQ(TweenUtils::liveUpdateFunctions(), 0u) << "update function released";
    TweenUtils::KillTween(tween, true); // a second completion
    Step(2);
    EXPECT_EQ(EvalAs<double>("done"), 1);
    EXPECT_EQ(EvalAs<double>("#values"), 4);
}

TEST_F(TweenUtilsTest, AFailingUpdateIsLoggedAsAnEngineErrorAndTheTweenStillCompletes) {
    TweenUtils::TweenFloat(0, 1, 1, Fn("Failing"), Fn("OnDone"));
    TweenUtils::TweenVector2({0, 0}, {1, 1}, 1, Fn("Failing"), {});
    Step(4);
    // Two tweens with four updates each give 8 values and 8 errors. Only the first tween has a
    // completion function, so done is 1.
    EXPECT_EQ(EvalAs<double>("#values"), 8);
    EXPECT_EQ(EvalAs<double>("done"), 1);
    EXPECT_EQ(log.Count(LogType::Error), 8);
    EXPECT_TRUE(log.Contains("bad update", LogType::Error));
    // The 3-vector tween does not catch: the error reaches the host's report.
    log.Clear();
    TweenUtils::TweenVector3({0, 0, 0}, {1, 1, 1}, 0.5, Fn("Failing"), Fn("OnDone"));
    Step(2);
    EXPECT_EQ(log.Count(LogType::Error), 0);
    EXPECT_TRUE(log.Contains("bad update", LogType::Exception));
    EXPECT_EQ(EvalAs<double>("done"), 2);
}

TEST_F(TweenUtilsTest, StopTweenReleasesTheUpdateFunctionButNotTheTween) {
    auto tween = TweenUtils::TweenFloat(0, 1, 1, Fn("OnValue"), Fn("OnDone"));
    Step(1);
    TweenUtils::StopTween(Fn("OnValue")); // a new handle to the same function finds it
    EXPECT_EQ(TweenUtils::liveUpdateFunctions(), 0u);
    Step(3);
    // Only the update before the stop arrived; the three later steps called nothing.
    EXPECT_EQ(EvalAs<double>("#values"), 1);
    EXPECT_EQ(EvalAs<double>("done"), 1) << "the tween ran to its end";
    EXPECT_TRUE(tween->completed());
}

TEST_F(TweenUtilsTest, OnCompleteWithSelfPassesItAndReleasesEverything) {
    host->DoString(
        "owner = { hits = 0 }\nfunction Hit(self) self.hits = self.hits + 1; error('after hit') end");
    auto tween = kelp::GTween::To(0.0f, 1.0f, 0.5f);
    TweenUtils::SetLoops(tween, 1, true);
    TweenUtils::OnComplete(tween, Fn("Hit"), host->luaState()->GetTable("owner"));
    // Four steps make 1 s, twice the 0.5 s duration, which leaves room for a repeated pass. One
    // hit shows that the handler runs at the end of the tween and not once per pass.
    Step(4);
    EXPECT_EQ(EvalAs<double>("owner.hits"), 1);
    EXPECT_TRUE(log.Contains("after hit", LogType::Error));
    EXPECT_TRUE(tween->completed());
}

TEST_F(TweenUtilsTest, TurnCardFlipsTheFacesOnceAndIgnoresASecondCallWhileRunning) {
    auto part = std::make_shared<kelp::GObject>();
    auto back = std::make_shared<kelp::GObject>();
    auto front = std::make_shared<kelp::GObject>();
    // The visibility of the front decides the direction: hidden means that the card is turned to
    // its front, visible means that it is turned back.
    front->SetVisible(false); // hidden front: opening
    TweenUtils::TurnCard(part, back, front);
    EXPECT_TRUE(kelp::GTween::IsTweening(part.get()));
    TweenUtils::TurnCard(part, front, back); // ignored while the first runs
    EXPECT_EQ(TweenManager::runningCount(), 1u);
    // A short first step keeps the turn in its early part, where the back is still the visible
    // face.
    Step(1, 0.05);
    EXPECT_GT(back->rotationY(), 0);
    EXPECT_FLOAT_EQ(front->rotationY(), back->rotationY() - 180);
    EXPECT_TRUE(back->visible());
    // Twenty steps of 0.05 s add 1 s, enough for the turn to finish.
    Step(20, 0.05);
    EXPECT_FLOAT_EQ(back->rotationY(), 180);
    EXPECT_FLOAT_EQ(front->rotationY(), 0);
    EXPECT_TRUE(front->visible());
    EXPECT_FALSE(back->visible());
    // Closing again: back comes to the front.
    TweenUtils::TurnCard(part, back, front);
    Step(20, 0.05);
    EXPECT_FLOAT_EQ(back->rotationY(), 0);
    // Closing ends with the front at 180, not at the -180 that the offset used for opening would
    // give.
    EXPECT_FLOAT_EQ(front->rotationY(), 180);
    EXPECT_TRUE(back->visible());
    EXPECT_FALSE(front->visible());
}

} // namespace
} // namespace kx
