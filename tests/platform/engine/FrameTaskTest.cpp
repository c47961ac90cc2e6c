/*
 * Runs coroutine frame tasks on Recorder behaviours and checks when they resume, how they end and
 * whether their frames are freed. StartTask runs a task at once up to its first wait, and later
 * ticks of the manual clock resume it. Frame numbers are therefore exact: a task started before
 * any tick begins in frame 0 and can resume in frame 1 at the earliest. Tracker objects inside the
 * coroutines count the frames that are still alive, and Engine::Reset in the fixture's TearDown
 * destroys tasks that a test leaves suspended.
 */
#include "EngineTestSupport.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"

#include <optional>
#include <stdexcept>

namespace kx::engine::test {
namespace {

class FrameTasks : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        go = GameObject::Create("Owner");
        owner = go->AddComponent<Recorder>();
        // Throws away the hooks that AddComponent has already recorded, so that a test's journal
        // starts with its own events.
        TakeJournal();
    }
    GameObject* go = nullptr;
    Recorder* owner = nullptr;
};

// Counts live instances; a frame task's locals of this type show whether its frame was destroyed.
struct Tracker {
    // Shared by all tests, so a coroutine frame that leaks in one test would spoil the counts in
    // the next.
    static inline int alive = 0;
    Tracker() { ++alive; }
    ~Tracker() { --alive; }
    Tracker(const Tracker&) = delete;
};

// Takes the wait by value, so the inner task lives in this coroutine's frame for as long as it is
// awaited. resumedAt is only a reference and must outlive the task's last resume.
FrameTask Mark(std::optional<int>& resumedAt, FrameTask wait) {
    co_await std::move(wait);
    resumedAt = Time::frameCount();
}

FrameTask WaitScaled(float s) {
    co_await WaitForSeconds(s);
}
FrameTask WaitReal(float s) {
    co_await WaitForSecondsRealtime(s);
}

struct TimedCase {
    float timeScale;
    bool realtime;
    std::optional<int> resumedAt; // frame number, frames of 0.25 s each; nullopt: not within 20 frames
};

class TimedWaits : public FrameTasks, public ::testing::WithParamInterface<TimedCase> {};

// Each wait is 1 second and each frame 0.25 real seconds. At scale 1 that takes 4 frames; at scale
// 2 a frame counts as 0.5 scaled seconds, so 2 are enough; at scale 0 scaled time stands still and
// the loop gives up after 20. The real-time waits take 4 frames at any scale.
TEST_P(TimedWaits, ScaledWaitsFollowTimeScaleAndRealTimeWaitsDoNot) {
    const TimedCase& c = GetParam();
    Time::SetTimeScale(c.timeScale);
    std::optional<int> resumedAt;
    owner->StartTask(Mark(resumedAt, c.realtime ? WaitReal(1.0f) : WaitScaled(1.0f)));
    for (int i = 0; i < 20 && !resumedAt; ++i)
        Frame(0.25);
    EXPECT_EQ(resumedAt, c.resumedAt);
}

INSTANTIATE_TEST_SUITE_P(Scales, TimedWaits,
                         ::testing::Values(TimedCase{1, false, 4}, TimedCase{2, false, 2},
                                           TimedCase{0, false, std::nullopt}, TimedCase{0, true, 4},
                                           TimedCase{2, true, 4}),
                         [](const auto& info) {
                             // Gives names such as ScaledAtScale2. The scale is cut to a whole
                             // number, so two cases of the same kind with scales 1.0 and 1.5 would
                             // get the same name, which GoogleTest does not accept.
                             return std::string(info.param.realtime ? "Realtime" : "Scaled") + "AtScale" +
                                    std::to_string(static_cast<int>(info.param.timeScale));
                         });

TEST_F(FrameTasks, NextFrameWaitsResumeOncePerFrameAndNeverInTheFrameTheyBegan) {
    std::vector<int> frames;
    // State goes in as a parameter and not as a capture. Parameters are kept in the coroutine
    // frame, but captures stay in the lambda object, a temporary that is gone before the first
    // resume.
    owner->StartTask([](std::vector<int>& out) -> FrameTask {
        for (int i = 0; i < 3; ++i) {
            co_await NextFrame();
            out.push_back(Time::frameCount());
        }
    }(frames));
    Frames(5);
    EXPECT_EQ(frames, (std::vector<int>{1, 2, 3}));
}

TEST_F(FrameTasks, WaitUntilAndWaitWhileCheckTheirPredicateEachFrame) {
    bool open = false;
    std::optional<int> until, whileAt;
    owner->StartTask([](bool& flag, std::optional<int>& at) -> FrameTask {
        co_await WaitUntil([&flag] { return flag; });
        at = Time::frameCount();
    }(open, until));
    owner->StartTask([](bool& flag, std::optional<int>& at) -> FrameTask {
        // The opposite predicate of the task above, so both must resume in the same frame, the
        // first one after open changes.
        co_await WaitWhile([&flag] { return !flag; });
        at = Time::frameCount();
    }(open, whileAt));
    Frames(3);
    EXPECT_FALSE(until);
    open = true;
    Frame();
    EXPECT_EQ(until, 4);
    EXPECT_EQ(whileAt, 4);
}

class Job : public Waitable {
public:
    bool done = false;
    int polls = 0;
    bool KeepWaiting() override {
        ++polls;
        return !done;
    }
};

// The job is polled in frames 1 and 2, reports done in frame 3, and the null wait then costs one
// more frame. That gives 3 polls and a resume in frame 4; a poll at the start or after done would
// raise the count.
TEST_F(FrameTasks, AWaitableIsPolledUntilItReportsDone) {
    auto job = std::make_shared<Job>();
    std::optional<int> at;
    owner->StartTask([](std::shared_ptr<Job> j, std::optional<int>& out) -> FrameTask {
        co_await j;                // any shared_ptr to a Waitable
        co_await WaitFor(nullptr); // nothing to wait on: the next frame
        out = Time::frameCount();
    }(job, at));
    Frames(2);
    job->done = true;
    Frames(3);
    EXPECT_EQ(at, 4);
    EXPECT_EQ(job->polls, 3);
}

FrameTask Child(std::vector<std::string>& out, bool fail) {
    out.push_back("child begins " + std::to_string(Time::frameCount()));
    co_await NextFrame();
    co_await NextFrame();
    if (fail) throw std::runtime_error("child failed");
    out.push_back("child ends " + std::to_string(Time::frameCount()));
}

// The first child starts within frame 0 and ends in frame 2, and the parent goes on in that same
// frame. The second child therefore begins in frame 2 and throws in frame 4, inside the 5 frames
// that are run. The exception comes out of the parent's co_await, where an ordinary catch can take
// it.
TEST_F(FrameTasks, ANestedTaskRunsInsideItsParentAndItsExceptionReachesIt) {
    std::vector<std::string> out;
    owner->StartTask([](std::vector<std::string>& o) -> FrameTask {
        co_await Child(o, false);
        o.push_back("parent resumes " + std::to_string(Time::frameCount()));
        try {
            co_await Child(o, true);
        } catch (const std::runtime_error& e) {
            o.push_back(std::string("parent caught ") + e.what());
        }
    }(out));
    Frames(5);
    EXPECT_EQ(out, (std::vector<std::string>{"child begins 0", "child ends 2", "parent resumes 2",
                                             "child begins 2", "parent caught child failed"}));
}

// Goes through different kinds of wait, so a task can be stopped in either. With frames of 0.1 s
// it writes resumedAt in frame 1, passes the 0.05 s wait in frame 2 and writes again in frame 3.
FrameTask Forever(std::optional<int>& resumedAt) {
    Tracker local;
    for (;;) {
        co_await NextFrame();
        resumedAt = Time::frameCount();
        co_await WaitForSecondsRealtime(0.05f);
        co_await NextFrame();
    }
}

TEST_F(FrameTasks, DisablingTheOwnerKeepsItsTasksRunning) {
    std::optional<int> resumedAt;
    owner->StartTask(Forever(resumedAt));
    owner->SetEnabled(false);
    Frame();
    EXPECT_EQ(resumedAt, 1);
    EXPECT_EQ(Tracker::alive, 1);
}

// A stopped task must free its frame and stay stopped. In the first round the object is activated
// again, which must not revive the task. The 5 frames at the end are enough for a surviving
// Forever to write resumedAt again.
TEST_F(FrameTasks, DeactivatingOrDestroyingTheOwnerStopsItsTasksAndFreesTheirFrames) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destroy" : "deactivate");
        GameObject* object = GameObject::Create("Holder");
        auto* holder = object->AddComponent<Recorder>();
        std::optional<int> resumedAt;
        TaskHandle handle = holder->StartTask(Forever(resumedAt));
        EXPECT_TRUE(holder->IsTaskRunning(handle));
        Frame();
        ASSERT_TRUE(resumedAt);
        resumedAt.reset();
        if (destroy) {
            Destroy(object); // at the end of the frame
            // Destroy waits for the end of a frame, so one has to run. At 0.01 s it is too short
            // for the 0.05 s wait, so the task is destroyed while still in a timed wait.
            Frame(0.01);
        } else {
            object->SetActive(false);
            EXPECT_FALSE(holder->IsTaskRunning(handle));
        }
        EXPECT_EQ(Tracker::alive, 0);
        if (!destroy) object->SetActive(true);
        Frames(5);
        EXPECT_FALSE(resumedAt);
    }
}

TEST_F(FrameTasks, StopTaskAndStopAllTasksEndOnlyTheirTasks) {
    std::optional<int> a, b, c;
    TaskHandle ha = owner->StartTask(Forever(a));
    owner->StartTask(Forever(b));
    auto* other = GameObject::Create("Other")->AddComponent<Recorder>();
    other->StartTask(Forever(c));
    // Stopped before its first resume, so a must stay empty, although the coroutine has already
    // run up to its first wait.
    owner->StopTask(ha);
    owner->StopTask(ha); // stale handle: nothing
    Frame();
    EXPECT_FALSE(a);
    EXPECT_EQ(b, 1);
    owner->StopAllTasks();
    EXPECT_EQ(Tracker::alive, 1);
    b.reset();
    // Two frames are needed: a running task would have written b in frame 1 and would not write it
    // again before frame 3.
    Frame(0.1);
    Frame(0.1);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
}

TEST_F(FrameTasks, ATaskThatDestroysItsOwnerNeverResumesAgain) {
    int steps = 0;
    owner->StartTask([](Recorder& self, int& n) -> FrameTask {
        Tracker local;
        co_await NextFrame();
        ++n;
        // The owner goes away while its own task is on the call stack. The coroutine frame cannot
        // be freed under running code, so the body carries on to its next wait and is dropped
        // there, which leaves steps at 1.
        DestroyImmediate(self.gameObject());
        self.Note("still running until the next wait");
        co_await NextFrame();
        ++n;
    }(*owner, steps));
    Frames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(Tracker::alive, 0);
    Events journal = TakeJournal();
    // Start, Update and LateUpdate depend on the frames run and are removed. What remains shows
    // that OnDisable and OnDestroy ran inside DestroyImmediate, before the task's next line.
    std::erase_if(journal, [](const std::string& e) { return e == "Owner:Start" || e.ends_with("Update"); });
    EXPECT_EQ(journal,
              (Events{"Owner:OnDisable", "Owner:OnDestroy", "Owner:still running until the next wait"}));
}

namespace scripting {
struct LuaException : std::runtime_error {
    using std::runtime_error::runtime_error;
};
} // namespace scripting

// The two failing tasks are started before the healthy one, so a throw must not keep later tasks
// from resuming in the same frame.
TEST_F(FrameTasks, AnExceptionEndsOnlyTheTaskThatThrewIt) {
    std::optional<int> healthy;
    owner->StartTask([]() -> FrameTask {
        co_await NextFrame();
        throw std::runtime_error("task failed");
    }());
    owner->StartTask([]() -> FrameTask {
        co_await NextFrame();
        throw scripting::LuaException("script failed");
    }());
    owner->StartTask(Forever(healthy));
    Frames(2);
    // The log names the exception type without its namespaces.
    EXPECT_EQ(log.texts(LogType::Exception),
              (std::vector<std::string>{"runtime_error: task failed", "LuaException: script failed"}));
    EXPECT_EQ(healthy, 1);
}

TEST_F(FrameTasks, ATaskCannotStartOnAnInactiveObject) {
    go->SetActive(false);
    int ran = 0;
    // Calling the lambda only creates the coroutine. ran stays 0 because the body first runs once
    // StartTask accepts the task, and here it refuses, logs an error and returns an invalid
    // handle.
    TaskHandle h = owner->StartTask([](int& n) -> FrameTask {
        ++n;
        co_return;
    }(ran));
    EXPECT_FALSE(h.valid());
    EXPECT_EQ(ran, 0);
    EXPECT_TRUE(log.Contains("Frame task couldn't be started because the game object 'Owner' is inactive",
                             LogType::Error));
}

// One task waits for the next frame and the other for 1000 seconds, so Reset must destroy tasks
// whatever they wait for and without resuming them.
TEST_F(FrameTasks, ResetDestroysSuspendedTasks) {
    std::optional<int> resumedAt;
    owner->StartTask(Forever(resumedAt));
    owner->StartTask([]() -> FrameTask {
        Tracker local;
        co_await WaitForSeconds(1000);
    }());
    EXPECT_EQ(Tracker::alive, 2);
    Engine::Reset();
    EXPECT_EQ(Tracker::alive, 0);
}

} // namespace
} // namespace kx::engine::test
