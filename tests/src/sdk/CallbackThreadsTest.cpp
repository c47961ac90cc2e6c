/*
 * Checks that callbacks raised on the native core's threads reach their handlers only through the
 * run loop. The JSON script tells the core which callbacks to raise, the run loop queues them, and
 * Frame() runs the handlers on the test's thread. The second test destroys the run loop first and
 * shows that the callback is still logged but no handler runs.
 */
#include "src/sdk/Account.h"
#include "tests/src/sdk/SdkTestSupport.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

#include <map>

namespace kx {
namespace {

using sdktest::SdkFixture;
namespace fs = std::filesystem;

// Both numbers must match "threads" and "repeat" in the script below, and kPerThread is also the
// factor that separates the threads in each number.
constexpr int kThreads = 8;
constexpr int kPerThread = 1000;

class CallbackThreadsTest : public SdkFixture {};

TEST_F(CallbackThreadsTest, CallbacksFromEightCoreThreadsAllArriveInTheNextFrameInPerThreadOrder) {
    // Each logout carries thread * 1000 + its number on that thread.
    Script(R"({"operations": {"CAccountSetCallback": {"callbacks": []},
        "CAccountLogout": {"callbacks": [{"name": "DidLogoutFinished", "args": ["$seq"],
                                          "threads": 8, "repeat": 1000}]}}})");
    Runloop::Instance();
    std::shared_ptr<Account> account = SDKCenter::GetInstance()->GetAccount();
    std::vector<int> delivered;
    account->m_didLogoutFinished = [&](int from) { delivered.push_back(from); };
    account->Logout();
    ASSERT_TRUE(WaitQueued(kThreads * kPerThread));
    // No frame has run yet, so an entry here would mean that a handler ran straight from a core
    // thread.
    EXPECT_TRUE(delivered.empty());
    Frame();
    ASSERT_EQ(delivered.size(), static_cast<std::size_t>(kThreads * kPerThread));
    std::map<int, int> next; // thread -> the number expected next
    for (int from : delivered) {
        // For example, 3017 is number 17 of thread 3. A thread not seen before starts at 0 in the
        // map.
        const int thread = from / kPerThread, number = from % kPerThread;
        ASSERT_EQ(number, next[thread]) << "thread " << thread << " out of order";
        ++next[thread];
    }
    ASSERT_EQ(next.size(), static_cast<std::size_t>(kThreads));
    for (const auto& [thread, count] : next)
        EXPECT_EQ(count, kPerThread) << "thread " << thread;
    Frame();
    EXPECT_EQ(delivered.size(), static_cast<std::size_t>(kThreads * kPerThread)) << "nothing twice";
}

TEST_F(CallbackThreadsTest, AfterTheRunloopIsDestroyedACallbackLogsButCallsNoScript) {
    Script(R"({"operations": {"CAccountSetCallback": {"callbacks": []},
        "CAccountLogin": {"callbacks": [{"name": "DidLoginFinished", "args": [0, null]}]}}})");
    Runloop* runloop = Runloop::Instance();
    std::shared_ptr<Account> account = SDKCenter::GetInstance()->GetAccount();
    int calls = 0;
    account->m_didLoginFinished = [&](auto) { ++calls; };
    engine::DestroyImmediate(runloop->gameObject());
    ASSERT_TRUE(Runloop::isDestroyed());
    account->Login();
    // WaitQueued would not do here, as nothing reaches a queue any more; the log line is the sign
    // that the callback came.
    ASSERT_TRUE(WaitFor([&] { return log.Contains("===-PELK.SDKSyncEvent.cs Post logoutFrom = 0 eventType = 10"); }));
    EXPECT_TRUE(log.Contains("===-PELK.Account.cs CAccountDidLoginFinished errorCode=0"));
    Frame();
    Frame();
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(log.Contains("Operate"));
}

} // namespace
} // namespace kx
