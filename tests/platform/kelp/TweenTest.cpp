/*
 * Checks the easing curves and the tweens built on them, which move a value from start to end as
 * Frame() advances the engine clock. A tween is made by GTween::To, set up by chained calls and
 * then driven frame by frame, reporting through its update and completion callbacks. The tests
 * work out the value expected at each frame, then cover delay, repeat, killing, targets and time
 * scale. The last ones deal with callbacks that start, kill or replace things or throw while a
 * frame is running.
 */
#include "platform/engine/Time.h"
#include "platform/kelp/GComponent.h"
#include "platform/kelp/GTween.h"

#include "KelpTestSupport.h"

#include <cmath>
#include <vector>

namespace kx::kelp {
namespace {

using TweenTest = test::KelpTest;

TEST(Ease, EndsAtZeroAndOneAndMatchesKnownPoints) {
    for (int i = 0; i < kEaseTypeCount; ++i) {
        auto ease = static_cast<EaseType>(i);
        // The ends must come out exact for each curve. The usual ExpoIn formula, 2^(10(t - 1)),
        // gives about 0.001 at 0, so the curve alone is not enough there.
        EXPECT_FLOAT_EQ(Ease(ease, 0), 0) << i;
        EXPECT_FLOAT_EQ(Ease(ease, 1), 1) << i;
    }
    struct Case {
        EaseType ease;
        float t, expected;
    };
    // Worked out from the usual formulas: QuadInOut is 2t² in its first half, so 0.25 gives 0.125,
    // and ExpoIn at 0.5 is 2^-5 = 0.03125. BackIn goes below 0, so a result is not bound to the
    // range from 0 to 1.
    for (const Case& c : {
             Case{EaseType::Linear, 0.3f, 0.3f},
             Case{EaseType::QuadIn, 0.5f, 0.25f},
             Case{EaseType::QuadOut, 0.5f, 0.75f},
             Case{EaseType::QuadInOut, 0.25f, 0.125f},
             Case{EaseType::QuadInOut, 0.75f, 0.875f},
             Case{EaseType::CubicOut, 0.5f, 0.875f},
             Case{EaseType::SineOut, 0.5f, std::sin(3.14159265f / 4)},
             Case{EaseType::ExpoIn, 0.5f, 0.03125f},
             Case{EaseType::BounceOut, 0.5f, 0.765625f},
             Case{EaseType::BackIn, 0.5f, -0.0876975f},
         })
        EXPECT_NEAR(Ease(c.ease, c.t), c.expected, 1e-5) << static_cast<int>(c.ease) << " at " << c.t;
}

TEST_F(TweenTest, ValuesFollowTheEngineClockWithQuadOutByDefault) {
    auto tween = GTween::To(0, 100, 1);
    EXPECT_EQ(tween->easeType(), EaseType::QuadOut);
    std::vector<float> seen;
    int completions = 0;
    tween->OnUpdate([&](GTweener& t) { seen.push_back(t.value().x); })->OnComplete([&](GTweener&) {
        ++completions;
    });
    EXPECT_TRUE(GTween::IsTweening(nullptr) == false);
    for (int i = 0; i < 5; ++i)
        Frame(0.25);
    // QuadOut is 1 - (1 - t)², so t = 0.25 gives 0.4375 and a value of 43.75. The fifth frame
    // comes after the end and adds neither an update nor a completion.
    EXPECT_EQ(seen, (std::vector<float>{43.75f, 75, 93.75f, 100}));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(tween->completed());
    EXPECT_EQ(TweenManager::runningCount(), 0u);
}

TEST_F(TweenTest, DelayVectorsAndLinearEase) {
    auto tween = GTween::To(engine::Vector3(0, 0, 0), engine::Vector3(8, -8, 4), 1);
    tween->SetEase(EaseType::Linear)->SetDelay(0.5f);
    Frame(0.25);
    EXPECT_EQ(tween->value().x, 0);
    // 0.75 s in all, less the 0.5 s delay, leaves a quarter of the way from 0 to (8, -8, 4).
    Frame(0.5); // 0.25 s past the delay
    EXPECT_EQ(tween->value().vec3(), engine::Vector3(2, -2, 1));
    auto flat = GTween::To(engine::Vector2(1, 2), engine::Vector2(3, 6), 0.5f);
    flat->SetEase(EaseType::Linear);
    Frame(0.25);
    EXPECT_EQ(flat->dimensions(), 2);
    EXPECT_EQ(flat->value().vec2(), engine::Vector2(2, 4));
}

TEST_F(TweenTest, RepeatWithAndWithoutYoyo) {
    struct Case {
        bool yoyo;
        std::vector<float> expected;
    };
    // A repeat of 2 means three rounds of 1 s, two frames each. Without yoyo the end of a round
    // already reads as the start of the next, so 10 appears only at the very end; with yoyo the
    // second round runs backwards, from 10 to 0.
    for (const Case& c : {Case{false, {5, 0, 5, 0, 5, 10}}, Case{true, {5, 10, 5, 0, 5, 10}}}) {
        auto tween = GTween::To(0, 10, 1);
        tween->SetEase(EaseType::Linear)->SetRepeat(2, c.yoyo);
        std::vector<float> seen;
        tween->OnUpdate([&](GTweener& t) { seen.push_back(t.value().x); });
        for (int i = 0; i < 6; ++i)
            Frame(0.5);
        EXPECT_EQ(seen, c.expected) << "yoyo " << c.yoyo;
        EXPECT_TRUE(tween->completed());
    }
}

TEST_F(TweenTest, KillWithAndWithoutCompleting) {
    struct Case {
        bool complete, killedIsComplete;
        float value;
        int updates, completions;
    };
    // Kill(true) jumps to the end value, with one more update and the completion. Kill(false)
    // leaves the value at 5 and calls nothing, unless SetKilledIsComplete asks for the completion
    // callback, which still does not move the value.
    for (const Case& c :
         {Case{true, false, 10, 2, 1}, Case{false, false, 5, 1, 0}, Case{false, true, 5, 1, 1}}) {
        auto tween = GTween::To(0, 10, 1);
        int updates = 0, completions = 0;
        tween->SetEase(EaseType::Linear)->SetKilledIsComplete(c.killedIsComplete);
        tween->OnUpdate([&](GTweener&) { ++updates; })->OnComplete([&](GTweener&) { ++completions; });
        Frame(0.5);
        tween->Kill(c.complete);
        tween->Kill(true); // an ended tween is inert
        Frame(1);
        EXPECT_EQ(tween->value().x, c.value) << c.complete << c.killedIsComplete;
        EXPECT_EQ(updates, c.updates) << c.complete << c.killedIsComplete;
        EXPECT_EQ(completions, c.completions) << c.complete << c.killedIsComplete;
        // A tween that was completed by Kill(true) does not count as killed.
        EXPECT_EQ(tween->killed(), !c.complete);
    }
}

TEST_F(TweenTest, TargetsAreTweeningUntilKilledOrDone) {
    auto card = NewObject<GComponent>();
    // The target is a plain address used to find the tween again, not something the tween animates
    // by itself.
    const void* target = card.Get();
    auto tween = GTween::To(0, 180, 0.5f);
    tween->SetTarget(target);
    EXPECT_TRUE(GTween::IsTweening(target));
    EXPECT_EQ(GTween::GetTween(target), tween);
    Frame(0.5);
    EXPECT_FALSE(GTween::IsTweening(target));

    GTween::To(0, 1, 1)->SetTarget(target);
    GTween::Kill(target, true);
    EXPECT_FALSE(GTween::IsTweening(target));

    auto onDispose = GTween::To(0, 1, 1);
    onDispose->SetTarget(target);
    card->Dispose();
    EXPECT_TRUE(onDispose->killed()) << "disposing a widget kills its tweens";
}

TEST_F(TweenTest, RunsOnUnscaledTimeUnlessAskedOtherwise) {
    engine::Time::SetTimeScale(0.5f);
    auto ui = GTween::To(0, 1, 1);
    auto game = GTween::To(0, 1, 1);
    ui->SetEase(EaseType::Linear);
    game->SetEase(EaseType::Linear)->SetIgnoreEngineTimeScale(false);
    // Both get the same 0.5 s frame; the one that follows the time scale advances by 0.5 x 0.5 =
    // 0.25 s.
    Frame(0.5);
    EXPECT_FLOAT_EQ(ui->value().x, 0.5f);
    EXPECT_FLOAT_EQ(game->value().x, 0.25f);
}

TEST_F(TweenTest, TweensStartedInCallbacksBeginNextFrame) {
    // Held outside the callback, so the new tween can be examined after the frame that made it.
    GTweenerPtr second;
    auto first = GTween::To(0, 1, 0.5f);
    first->OnComplete([&](GTweener&) {
        second = GTween::To(0, 10, 1);
        second->SetEase(EaseType::Linear);
    });
    Frame(0.5);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->value().x, 0) << "not advanced in the frame it was made";
    EXPECT_EQ(second->elapsedTime(), 0);
    Frame(0.5);
    EXPECT_EQ(second->value().x, 5);
}

TEST_F(TweenTest, KillingFromCallbacks) {
    auto victim = GTween::To(0, 1, 1);
    int victimUpdates = 0;
    victim->OnUpdate([&](GTweener&) { ++victimUpdates; });
    auto killer = GTween::To(0, 1, 1);
    // Added after the victim, so it runs after it in each frame; the second frame it kills it.
    int killerUpdates = 0;
    killer->OnUpdate([&](GTweener& self) {
        // The victim has already had its second update by now, so its count stops at 2. The third
        // frame below shows that neither tween runs on.
        if (++killerUpdates == 2) {
            victim->Kill();
            self.Kill(true); // itself, from inside its own update: completes without re-entering it
        }
    });
    int killerCompletions = 0;
    killer->OnComplete([&](GTweener&) { ++killerCompletions; });
    Frame(0.25);
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(victimUpdates, 2);
    // Kill(true) from outside a callback gives one more update, as KillWithAndWithoutCompleting
    // counts; from within the update it must not, or this would be 3.
    EXPECT_EQ(killerUpdates, 2);
    EXPECT_EQ(killerCompletions, 1);
    EXPECT_EQ(killer->value().x, 1);
    EXPECT_EQ(TweenManager::runningCount(), 0u);
}

TEST_F(TweenTest, ACallbackMayReplaceItselfAndThrowingIsLogged) {
    auto tween = GTween::To(0, 1, 1);
    std::vector<std::string> calls;
    tween->OnUpdate([&](GTweener& t) {
        calls.push_back("first");
        // This replaces the function that is still running, so that function has to stay alive
        // until it returns or throws. The throw must not stop the tween either: the next frame
        // calls the new callback.
        t.OnUpdate([&](GTweener&) { calls.push_back("second"); });
        throw std::runtime_error("bad update");
    });
    Frame(0.25);
    Frame(0.25);
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "second"}));
    EXPECT_TRUE(log.Contains("tween callback failed: bad update", engine::LogType::Error));
}

TEST_F(TweenTest, CompletionReleasesWhatCallbacksHold) {
    auto held = std::make_shared<int>(1);
    std::weak_ptr<int> watch = held;
    auto tween = GTween::To(0, 1, 0.25f);
    tween->OnUpdate([held](GTweener&) {})->OnComplete([held](GTweener&) {});
    // From here the two callbacks are the only owners. The tween handle itself lives on to the end
    // of the test, so the expired pointer shows that completion drops the callbacks, not the
    // tween's destruction.
    held.reset();
    Frame(0.25);
    EXPECT_TRUE(tween->completed());
    EXPECT_TRUE(watch.expired());
}

TEST_F(TweenTest, DelayedCallCompletesAfterItsDelay) {
    int done = 0;
    // The returned handle is not kept, so the call has to run to its end without an owner here.
    GTween::DelayedCall(1.5f)->OnComplete([&](GTweener&) { ++done; });
    Frame(1);
    EXPECT_EQ(done, 0);
    Frame(0.5);
    EXPECT_EQ(done, 1);
}

} // namespace
} // namespace kx::kelp
