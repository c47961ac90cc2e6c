/*
 * Checks how log messages travel to listeners when several threads log and when listeners come and
 * go. Plain listeners get messages logged on the main thread, while threaded ones also get those
 * of workers, called on the thread that logged. Local state is captured by reference in callbacks,
 * so each test joins its threads before it reads plain data or returns.
 */
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/MainThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace kx::engine {
namespace {

// Stores each text with the thread that delivered it. The mutex guards additions only; the test
// reads the list directly, which is sound once the worker is joined.
struct Seen {
    std::mutex mutex;
    std::vector<std::pair<std::string, std::thread::id>> messages;
    void Add(const std::string& text) {
        std::lock_guard lock(mutex);
        messages.emplace_back(text, std::this_thread::get_id());
    }
};

TEST(LogThreads, AWorkerMessageReachesOnlyThreadedListenersOnItsOwnThread) {
    Engine::Reset();
    Debug::SetConsoleEcho(false);
    Seen main, threaded;
    int mainId =
        Debug::AddLogListener([&](const std::string& t, const std::string&, LogType) { main.Add(t); });
    int threadedId = Debug::AddThreadedLogListener(
        [&](const std::string& t, const std::string&, LogType) { threaded.Add(t); });

    Debug::Log("from main");
    std::thread::id workerId;
    std::thread worker([&] {
        workerId = std::this_thread::get_id();
        Debug::LogWarning("from worker");
    });
    // The join makes workerId and both message lists safe to read below.
    worker.join();

    ASSERT_EQ(main.messages.size(), 1u);
    EXPECT_EQ(main.messages[0].first, "from main");
    EXPECT_EQ(main.messages[0].second, std::this_thread::get_id());
    // The main message was logged before the worker existed, so index 1 must be the worker's.
    ASSERT_EQ(threaded.messages.size(), 2u);
    EXPECT_EQ(threaded.messages[1].first, "from worker");
    EXPECT_EQ(threaded.messages[1].second, workerId);
    Debug::RemoveLogListener(mainId);
    Debug::RemoveLogListener(threadedId);
}

TEST(LogThreads, MessagesCarryTypeAndStackTrace) {
    LogCapture capture;
    Debug::LogError("bad thing");
    Debug::LogMessage(LogType::Exception, "LuaException: x", "stack traceback:\n[1]");
    auto entries = capture.entries();
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].type, LogType::Error);
    // Without a trace from the caller, LogError takes the current stack, which must contain the
    // test runner's frame by its readable name.
    EXPECT_NE(entries[0].stackTrace.find("testing::Test::Run()"), std::string::npos) << entries[0].stackTrace;
    EXPECT_EQ(entries[1].stackTrace, "stack traceback:\n[1]");
    // Fixes the numeric value, so reordering the enum fails here.
    EXPECT_EQ(static_cast<int>(LogType::Exception), 4);
}

TEST(LogThreads, AfterRemovalAListenerIsNeverCalledEvenWhileOthersLog) {
    Debug::SetConsoleEcho(false);
    std::atomic<bool> stop{false}, removed{false};
    std::atomic<int> callsAfterRemoval{0}, calls{0};
    int id = Debug::AddThreadedLogListener([&](const std::string&, const std::string&, LogType) {
        calls.fetch_add(1);
        if (removed.load()) callsAfterRemoval.fetch_add(1);
    });
    std::vector<std::thread> loggers;
    for (int i = 0; i < 3; ++i)
        loggers.emplace_back([&] {
            while (!stop.load())
                Debug::Log("tick");
        });
    // Waits until the listener is clearly in use, so that the removal happens while other threads
    // are calling it.
    while (calls.load() < 100)
        std::this_thread::yield();
    Debug::RemoveLogListener(id);
    // Set only after the removal has returned: any callback that sees it true ran too late and is
    // counted.
    removed.store(true);
    // Gives the loggers time to make such a late call.
    for (int i = 0; i < 200; ++i)
        std::this_thread::yield();
    // Listeners come and go while the threads keep logging.
    for (int i = 0; i < 50; ++i)
        Debug::RemoveLogListener(
            Debug::AddThreadedLogListener([](const std::string&, const std::string&, LogType) {}));
    // The loops end only through this flag, so it must be set before the joins.
    stop.store(true);
    for (auto& t : loggers)
        t.join();
    EXPECT_EQ(callsAfterRemoval.load(), 0);
}

TEST(LogThreads, ACallbackMayLogAndRemoveItself) {
    Debug::SetConsoleEcho(false);
    LogCapture capture;
    int id = 0;
    int calls = 0;
    // The callback reads id through a reference, since its value is known only after this call
    // returns; by the first message it is set.
    id = Debug::AddLogListener([&](const std::string& text, const std::string&, LogType) {
        ++calls;
        if (text == "first") {
            // Calls this listener again from within itself; the nested text is not "first", so it
            // goes no deeper.
            Debug::Log("nested");
            Debug::RemoveLogListener(id);
        }
    });
    Debug::Log("first");
    Debug::Log("second");
    EXPECT_EQ(calls, 2); // "first" and the nested message
    // The capture stays registered and so also sees "second", which the removed listener misses.
    EXPECT_EQ(capture.texts(), (std::vector<std::string>{"first", "nested", "second"}));
}

} // namespace
} // namespace kx::engine
