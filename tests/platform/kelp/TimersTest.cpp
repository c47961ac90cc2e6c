/*
 * Checks when and in what order the shared Timers instance runs its callbacks as Frame() moves the
 * engine clock on. Timers are added with an interval, a repeat count (0 for no end) and a
 * callback, mostly one from Record() that notes its name in fired. The tests cover repeat counts,
 * long frames, unscaled time, and callbacks that add or remove timers or throw.
 */
#include "platform/kelp/Timers.h"
#include "platform/engine/Time.h"

#include "KelpTestSupport.h"

#include <string>
#include <vector>

namespace kx::kelp {
namespace {

class TimersTest : public test::KelpTest {
protected:
    Timers& timers = Timers::inst();
    std::vector<std::string> fired;

    // The name is copied into the callback, but fired is reached through the fixture, which must
    // still exist when the timer fires.
    Timers::Callback Record(std::string name) {
        return [this, name] { fired.push_back(name); };
    }
};

TEST_F(TimersTest, FiresOnTheEngineClockInAddingOrder) {
    timers.Add(0.5f, 0, Record("half"));
    timers.Add(0.25f, 0, Record("quarter"));
    TimerId once = timers.Add(0.25f, 1, Record("once"));
    Frame(0.25);
    EXPECT_EQ(fired, (std::vector<std::string>{"quarter", "once"}));
    EXPECT_FALSE(timers.Exists(once)) << "a timer is removed after its repeat count";
    fired.clear();
    // Now 0.5 s in, both remaining timers are due, and "half" goes first because it was added
    // first, despite its longer interval.
    Frame(0.25);
    EXPECT_EQ(fired, (std::vector<std::string>{"half", "quarter"}));
    EXPECT_EQ(timers.count(), 2u);
}

TEST_F(TimersTest, RepeatCountsAndUntilRemoved) {
    TimerId three = timers.Add(0.1f, 3, Record("three"));
    TimerId forever = timers.Add(0.1f, 0, Record("forever"));
    // Each 0.125 s frame is longer than the interval, so both fire once a frame: 3 + 5 makes the 8
    // entries checked at the end.
    for (int i = 0; i < 5; ++i)
        Frame(0.125);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "three"), 3);
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "forever"), 5);
    EXPECT_FALSE(timers.Exists(three));
    EXPECT_TRUE(timers.Exists(forever));
    EXPECT_TRUE(timers.Remove(forever));
    EXPECT_FALSE(timers.Remove(forever));
    Frame(1);
    EXPECT_EQ(fired.size(), 8u);
}

TEST_F(TimersTest, FiresAtMostOncePerFrameWithoutBursts) {
    timers.Add(0.25f, 0, Record("t"));
    Frame(1); // a long frame
    EXPECT_EQ(fired.size(), 1u);
    // The long frame covered four intervals but fired once and kept no remainder, so the next
    // firing needs a fresh 0.25 s.
    Frame(0.125);
    EXPECT_EQ(fired.size(), 1u) << "no backlog is kept";
    Frame(0.125);
    EXPECT_EQ(fired.size(), 2u);
}

TEST_F(TimersTest, ZeroIntervalFiresEveryFrameAndWholeSecondsAddUpExactly) {
    timers.Add(0, 0, Record("tick"));
    TimerId five = timers.Add(5, 1, Record("five"));
    // 299 frames come to about 4.98 s and the 300th to 5 s, so rounding in the summed frame times
    // must not make the timer early or late.
    for (int i = 0; i < 299; ++i)
        Frame(1.0 / 60);
    EXPECT_TRUE(timers.Exists(five));
    Frame(1.0 / 60);
    EXPECT_FALSE(timers.Exists(five)) << "5 s of 1/60 s frames";
    EXPECT_EQ(std::count(fired.begin(), fired.end(), "tick"), 300);
}

TEST_F(TimersTest, RunsOnUnscaledTime) {
    engine::Time::SetTimeScale(0);
    timers.Add(0.5f, 1, Record("t"));
    Frame(0.5);
    EXPECT_EQ(fired.size(), 1u);
}

TEST_F(TimersTest, RemovalAndAdditionDuringCallbacks) {
    // Declared ahead of the callbacks, which capture them by reference and read the ids when they
    // fire, after both have been assigned.
    TimerId later = 0, self = 0;
    timers.Add(0.25f, 0, [&] {
        fired.push_back("remover");
        timers.Remove(later);
        timers.Add(0.25f, 0, Record("added"));
    });
    self = timers.Add(0.25f, 0, [&] {
        fired.push_back("self");
        timers.Remove(self);
    });
    later = timers.Add(0.25f, 0, Record("later"));
    Frame(0.25);
    EXPECT_EQ(fired, (std::vector<std::string>{"remover", "self"}))
        << "a removed timer does not fire later in the same frame; an added one waits";
    EXPECT_FALSE(timers.Exists(self));
    EXPECT_FALSE(timers.Exists(later));
    fired.clear();
    // "remover" fires again and adds another timer, but that one waits in turn, so "added" appears
    // once.
    Frame(0.25);
    EXPECT_EQ(fired, (std::vector<std::string>{"remover", "added"}));
}

TEST_F(TimersTest, AThrowingCallbackIsLoggedAndTheOthersRun) {
    timers.Add(0, 1, [] { throw std::runtime_error("boom"); });
    timers.Add(0, 1, Record("after"));
    Frame(0.1);
    EXPECT_EQ(fired, std::vector<std::string>{"after"});
    EXPECT_TRUE(log.Contains("timer callback failed: boom", engine::LogType::Error));
}

} // namespace
} // namespace kx::kelp
