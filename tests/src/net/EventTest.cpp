/*
 * Pins down the rules of Event's two queues, in and out: firing only queues, and a process call
 * runs what was queued before it began. Recorder objects register their methods by name and write
 * each call into one shared journal, so the journal shows order across receivers as well as
 * arguments. The tests cover registration order, failing handlers, pausing, clearing, receivers
 * that die early and firing from other threads. Queues, registrations and the pause flag are
 * static, so the fixture restores them after each test.
 */
#include "src/net/Event.h"

#include "platform/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace kx {
namespace {

// A receiver whose methods stand for the cases a handler can meet: one argument, two, a throw, and
// the raw argument list.
class Recorder : public EventReceiver {
public:
    explicit Recorder(std::string name, std::vector<std::string>* journal)
        : m_name(std::move(name)), m_journal(journal) {}

    void OnText(std::string text) { m_journal->push_back(m_name + ":" + text); }
    void OnPair(int32_t id, std::string text) {
        m_journal->push_back(m_name + ":" + std::to_string(id) + text);
    }
    void OnFail(std::string text) { throw std::runtime_error("failed on " + text); }
    // Takes the raw list, so it accepts any number of arguments and notes only how many came.
    // `then` runs after the entry is written, which lets a test act from inside a running pass.
    void OnAny(const EventArgList& args) {
        m_journal->push_back(m_name + ":" + std::to_string(args.size()));
        if (then) then();
    }

    // The names given here are what registerOut and registerIn look up. One static table serves
    // every Recorder, since it holds member pointers and nothing about an instance.
    const EventMethodTable& GetEventMethods() const override {
        static const EventMethodTable table = EventMethodTable()
                                                  .Add("OnText", &Recorder::OnText)
                                                  .Add("OnPair", &Recorder::OnPair)
                                                  .Add("OnFail", &Recorder::OnFail)
                                                  .Add("OnAny", &Recorder::OnAny);
        return table;
    }
    std::string ToString() const override { return m_name; }

    // Optional; when empty, OnAny just records.
    std::function<void()> then;

private:
    std::string m_name;
    // Borrowed, so the journal must outlive the Recorder.
    std::vector<std::string>* m_journal;
};

class EventQueues : public ::testing::Test {
protected:
    void TearDown() override {
        Event::clear();
        Event::clearFiredEvents();
        // Without this, a test that ends paused would leave the out queue held for the next one.
        Event::resume();
    }
    // Declared ahead of the recorders, which keep its address, so it is also destroyed after them.
    std::vector<std::string> journal;
    Recorder a{"a", &journal};
    Recorder b{"b", &journal};
};

TEST_F(EventQueues, FiringWithoutRegistrationsDoesNothing) {
    engine::LogCapture log;
    Event::fireOut("nobody", std::string("x"));
    Event::processOutEvents();
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(log.entries().empty());
    EXPECT_FALSE(Event::hasRegisterOut("nobody"));
}

TEST_F(EventQueues, RunsEveryRegistrationInOrderWithTheSameArguments) {
    ASSERT_TRUE(Event::registerOut("pair", &b, "OnPair"));
    ASSERT_TRUE(Event::registerOut("pair", &a, "OnPair"));
    ASSERT_TRUE(Event::registerOut("pair", &b, "OnPair")); // again: moves b behind a, once
    // The queue runs event by event, and within an event in registration order: a and b both see
    // 1x before either sees 2y.
    Event::fireOut("pair", int32_t{1}, std::string("x"));
    Event::fireOut("pair", int32_t{2}, std::string("y"));
    EXPECT_TRUE(journal.empty());
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1x", "b:1x", "a:2y", "b:2y"}));
}

TEST_F(EventQueues, UnknownHandlerNameIsRefusedWithADebugLine) {
    engine::LogCapture log;
    // A failed registration returns false and leaves nothing behind. The logged name "a" comes
    // from the receiver's ToString.
    EXPECT_FALSE(Event::registerIn("x", &a, "Missing"));
    EXPECT_TRUE(log.Contains("Event::register: a not found method[Missing]"));
    EXPECT_FALSE(Event::hasRegisterIn("x"));
}

TEST_F(EventQueues, EventsFiredByAHandlerRunOnTheNextPass) {
    Event::registerOut("any", &a, "OnAny");
    Event::registerOut("text", &b, "OnText");
    // Fires while the pass is running. The new event waits for the second call, so handlers that
    // keep firing can't trap processOutEvents in an endless pass.
    a.then = [] { Event::fireOut("text", std::string("later")); };
    Event::fireOut("any");
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:0"}));
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:0", "b:later"}));
}

TEST_F(EventQueues, AFailingHandlerIsLoggedAndTheRestStillRun) {
    engine::LogCapture log;
    Event::registerOut("t", &a, "OnFail");
    Event::registerOut("t", &b, "OnText");
    Event::registerOut("bad-args", &a, "OnText");
    Event::fireOut("t", std::string("one"));
    // An int for a handler that takes a string: the mismatch is logged like a throw, and the event
    // behind it still runs.
    Event::fireOut("bad-args", int32_t{3});
    Event::fireOut("t", std::string("two"));
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:one", "b:two"}));
    // The line names the handler method, not the event: "OnFail" although the event fired was "t".
    EXPECT_TRUE(log.Contains("Event::processOutEvents: event=OnFail\nfailed on one", engine::LogType::Error));
    EXPECT_TRUE(log.Contains("Event::processOutEvents: event=OnText\n", engine::LogType::Error));
}

TEST_F(EventQueues, PauseHoldsOnlyTheOutQueue) {
    Event::registerOut("t", &a, "OnText");
    Event::registerIn("t", &b, "OnText");
    Event::pause();
    // Queues "x" on both sides. Paused, processOutEvents leaves a's copy in place while
    // processInEvents delivers b's; a gets its copy after resume.
    Event::fireAll("t", std::string("x"));
    Event::processOutEvents();
    Event::processInEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:x"}));
    Event::resume();
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:x", "a:x"}));
}

TEST_F(EventQueues, ClearingDropsQueuedEventsEvenBehindTheRunningHandler) {
    Event::registerOut("any", &a, "OnAny");
    Event::registerOut("t", &b, "OnText");
    // Clears while "dropped" is already part of the running pass, so clearing has to reach that
    // batch too and not just newly fired events.
    a.then = [] { Event::clearFiredEvents(); };
    Event::fireOut("any");
    Event::fireOut("t", std::string("dropped"));
    Event::processOutEvents();
    // A second pass shows that the event was discarded, not merely put off.
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:0"}));
}

TEST_F(EventQueues, DeregisteringRemovesOneOrAllRegistrations) {
    Event::registerOut("t", &a, "OnText");
    Event::registerOut("u", &a, "OnText");
    Event::registerOut("t", &b, "OnText");
    // Naming event, receiver and method removes that single registration; a's on the same event
    // stays. The form that takes just the receiver, used below, removes all of its registrations.
    Event::deregisterOut("t", &b, "OnText");
    Event::fireOut("t", std::string("1"));
    Event::processOutEvents();
    Event::deregisterOut(&a);
    EXPECT_FALSE(Event::hasRegisterOut("u"));
    Event::fireOut("t", std::string("2"));
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:1"}));
}

TEST_F(EventQueues, ADestroyedReceiverIsNeverCalled) {
    auto doomed = std::make_unique<Recorder>("d", &journal);
    Event::registerOut("t", doomed.get(), "OnText");
    Event::fireOut("t", std::string("queued"));
    // The receiver dies with an event still queued and without deregistering. Its registration has
    // to go with it, or the pass would call through a dangling pointer.
    doomed.reset();
    Event::processOutEvents();
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(Event::hasRegisterOut("t"));
}

TEST_F(EventQueues, AReceiverDestroyedByAnEarlierHandlerOfThePassIsNeverCalled) {
    auto doomed = std::make_unique<Recorder>("d", &journal);
    Event::registerOut("any", &a, "OnAny");
    Event::registerOut("t", doomed.get(), "OnText");
    Event::registerOut("t", &b, "OnText");
    // Destroys d between two events of one pass: it has handled "before" but must miss "after",
    // while b gets both. Receivers therefore have to be looked up at the time of the call, not
    // when the event was fired.
    a.then = [&] { doomed.reset(); };
    Event::fireOut("t", std::string("before"));
    Event::fireOut("any");
    Event::fireOut("t", std::string("after"));
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"d:before", "b:before", "a:0", "b:after"}));
}

TEST_F(EventQueues, ABurstDrainsInOnePassInOrderAndPauseKeepsTheRest) {
    Event::registerOut("t", &a, "OnText");
    // Large enough that a limit on events per pass would show as a short journal.
    constexpr int kBurst = 20000;
    for (int i = 0; i < kBurst; ++i)
        Event::fireOut("t", std::to_string(i));
    int seen = 0;
    a.then = nullptr;
    // Pausing from a handler halfway keeps the rest, in order, ahead of anything fired later.
    Event::registerOut("pause", &b, "OnAny");
    // Takes effect within the running pass: "y" stays queued behind the pausing event. "z", fired
    // while paused, lines up after it, which gives x, 0, y, z.
    b.then = [] { Event::pause(); };
    Event::processOutEvents();
    ASSERT_EQ(journal.size(), size_t{kBurst});
    for (const auto& line : journal)
        ASSERT_EQ(line, "a:" + std::to_string(seen++));
    journal.clear();
    Event::fireOut("t", std::string("x"));
    Event::fireOut("pause");
    Event::fireOut("t", std::string("y"));
    Event::processOutEvents();
    Event::fireOut("t", std::string("z"));
    Event::resume();
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"a:x", "b:0", "a:y", "a:z"}));
}

TEST_F(EventQueues, EventsFiredByAnotherThreadDuringAPassRunNextPassBehindTheBatch) {
    Event::registerOut("t", &a, "OnText");
    Event::registerOut("start", &b, "OnAny");
    // The first handler of the batch lets another thread fire while the rest of the batch waits.
    b.then = [] {
        // Joining inside the handler guarantees that all 100 events are fired during the pass. It
        // also means a pass can't hold a lock that fireOut needs while it runs handlers, or this
        // join would never return.
        std::thread([] {
            for (int i = 0; i < 100; ++i)
                Event::fireOut("t", "late" + std::to_string(i));
        }).join();
    };
    Event::fireOut("start");
    for (int i = 0; i < 3; ++i)
        Event::fireOut("t", "batch" + std::to_string(i));
    Event::processOutEvents();
    EXPECT_EQ(journal, (std::vector<std::string>{"b:0", "a:batch0", "a:batch1", "a:batch2"}));
    journal.clear();
    b.then = nullptr;
    Event::processOutEvents();
    ASSERT_EQ(journal.size(), 100u);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(journal[i], "a:late" + std::to_string(i));
}

TEST_F(EventQueues, WaitingForFiredEventsWakesOnAFiringOnly) {
    Event::registerOut("t", &a, "OnText");
    Event::registerIn("in", &b, "OnAny");
    // Nothing fired (a name without registrations queues nothing): the wait times out.
    Event::fireOut("nobody");
    EXPECT_FALSE(Event::WaitForFired(std::chrono::milliseconds(20)));
    // Fired before the wait: no waiting at all; still counted until the queue is run.
    Event::fireOut("t", std::string("early"));
    // The hour is there so that a missed wake-up hangs visibly instead of passing late. The
    // repeated call shows that waiting doesn't use up the event.
    EXPECT_TRUE(Event::WaitForFired(std::chrono::hours(1)));
    EXPECT_TRUE(Event::WaitForFired(std::chrono::hours(1)));
    // Empties the queue, so the waits below can only be satisfied by the new firings.
    Event::processOutEvents();
    // Fired by other threads on either queue while the main thread waits.
    for (bool in : {false, true}) {
        std::thread firer([in] {
            // Gives the main thread time to be waiting already; if it isn't, the wait still
            // returns true because the event is counted.
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            if (in)
                Event::fireIn("in");
            else
                Event::FireOutMany("t", std::vector<EventArgList>{{std::string("x")}, {std::string("y")}});
        });
        EXPECT_TRUE(Event::WaitForFired(std::chrono::hours(1))) << in;
        firer.join();
        Event::processInEvents();
        Event::processOutEvents();
    }
    EXPECT_EQ(journal, (std::vector<std::string>{"a:early", "a:x", "a:y", "b:0"}));
}

TEST_F(EventQueues, FiringFromManyThreadsKeepsEachThreadsOrder) {
    Event::registerOut("t", &a, "OnText");
    constexpr int kThreads = 4, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kEach; ++i)
                Event::fireOut("t", std::to_string(t) + "." + std::to_string(i));
        });
    }
    // Drains while the threads are still firing, to make passes and firings overlap. It ends at 4
    // * 500 = 2000 entries, so a lost event would keep it looping.
    while (journal.size() < size_t{kThreads * kEach}) {
        Event::processOutEvents();
        std::this_thread::yield();
    }
    for (auto& thread : threads)
        thread.join();
    std::vector<int> next(kThreads, 0);
    // Order between threads is left open; only each thread's own numbers must rise by one from 0.
    // For "a:2.37", line[2] gives thread 2 and substr(4) gives 37, which needs one-digit thread
    // numbers, so kThreads can't exceed 10.
    for (const auto& line : journal) { // "a:<thread>.<i>"
        int thread = line[2] - '0';
        EXPECT_EQ(std::stoi(line.substr(4)), next[thread]++) << line;
    }
}

} // namespace
} // namespace kx
