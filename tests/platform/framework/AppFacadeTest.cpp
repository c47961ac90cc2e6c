/*
 * Drives the application facade through its public calls: commands sent by name, managers added,
 * found and removed by type or name, and work handed over from other threads. Whatever a worker
 * thread queues stays pending until the main thread ticks, so those tests join the thread first,
 * then call Frame(), then look at the result. Handlers and queued actions write into locals of the
 * test body, which must therefore outlive them.
 */
#include "platform/framework/AppFacade.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Scene.h"
#include "platform/framework/DebugManager.h"
#include "platform/framework/Dispatcher.h"
#include "platform/framework/NetworkManager.h"
#include "platform/framework/TimerManager.h"
#include "tests/platform/engine/EngineTestSupport.h"

#include <gtest/gtest.h>

#include <thread>

namespace kx::framework {
namespace {

using engine::LogType;

// A type that claims a name another manager type already carries.
class TimeImpostor : public engine::Behaviour {
public:
    // Sharing the constant makes two unrelated classes collide on one registry name, so a match by
    // name alone cannot satisfy a typed lookup.
    static constexpr std::string_view kManagerName = TimerManager::kManagerName;
};

class AppFacadeTest : public engine::test::EngineTest {
protected:
    // Bound while the fixture is constructed, which is before SetUp runs.
    AppFacade& facade = AppFacade::Instance();
};

TEST_F(AppFacadeTest, CommandRunsByNameAndMayRemoveItselfWhileRunning) {
    std::vector<std::string> seen;
    facade.RegisterCommand("StartUp", [&](const Message& m) {
        seen.push_back(m.name + ":" + std::any_cast<std::string>(m.body));
        // The handler drops its own registration during the call. That send still reports true
        // because a handler was found; the next send finds none and reports false.
        facade.RemoveCommand("StartUp");
    });
    EXPECT_TRUE(facade.SendMessageCommand("StartUp", std::string("once")));
    EXPECT_FALSE(facade.SendMessageCommand("StartUp", std::string("twice")));
    EXPECT_FALSE(facade.HasCommand("StartUp"));
    EXPECT_EQ(seen, std::vector<std::string>{"StartUp:once"});

    facade.RegisterCommand("Replaced", [&](const Message&) { seen.push_back("first"); });
    facade.RegisterCommand("Replaced", [&](const Message&) { seen.push_back("second"); });
    facade.SendMessageCommand("Replaced");
    EXPECT_EQ(seen.back(), "second");
}

TEST_F(AppFacadeTest, ManagersLiveOnTheSurvivingManagerObjectAndAreFoundByTypeAndName) {
    auto* timers = facade.AddManager<TimerManager>();
    ASSERT_NE(timers, nullptr);
    EXPECT_EQ(timers->gameObject()->name(), "GameManager");
    EXPECT_EQ(timers->gameObject()->scene().name(), "DontDestroyOnLoad");
    // Adding a type that is already registered hands back the existing instance, so callers may
    // add without checking first.
    EXPECT_EQ(facade.AddManager<TimerManager>(), timers);
    EXPECT_EQ(facade.GetManager("TimeManager"), timers); // the name the scripts use
    EXPECT_EQ(facade.GetManager<TimerManager>(), timers);
    EXPECT_EQ(facade.GetManager<DebugManager>(), nullptr);
    EXPECT_EQ(facade.GetManager("Nobody"), nullptr);

    // The name is taken by a manager of another type: neither lookup nor adding hands it out.
    EXPECT_EQ(facade.GetManager<TimeImpostor>(), nullptr);
    EXPECT_EQ(facade.AddManager<TimeImpostor>(), nullptr);
    EXPECT_TRUE(log.Contains("\"TimeManager\" is of another type", LogType::Error));
    // The refused add must leave the original registration untouched.
    EXPECT_EQ(facade.GetManager<TimerManager>(), timers);

    facade.AddManager<DebugManager>();
    EXPECT_EQ(facade.ManagerNames(), (std::vector<std::string>{"TimeManager", "DebugManager"}));
    // The Ref turns false once its object is destroyed; the raw pointer could not be tested after
    // that.
    engine::Ref<TimerManager> removed = timers;
    facade.RemoveManager<TimerManager>();
    Frame();
    EXPECT_EQ(facade.GetManager<TimerManager>(), nullptr);
    EXPECT_FALSE(removed); // destroyed with its registration
    EXPECT_EQ(facade.ManagerNames(), std::vector<std::string>{"DebugManager"});
}

TEST_F(AppFacadeTest, ExistingManagerObjectIsReusedAndDestroyedManagersReadAsGone) {
    engine::GameObject* existing = engine::GameObject::Create("GameManager");
    auto* debug = facade.AddManager<DebugManager>();
    EXPECT_EQ(debug->gameObject(), existing);

    // This bypasses RemoveManager, so the lookup itself has to notice that the object is gone, and
    // a later add has to build a new one.
    engine::DestroyImmediate(debug);
    EXPECT_EQ(facade.GetManager("DebugManager"), nullptr);
    auto* again = facade.AddManager<DebugManager>();
    // Compared with null only: the new object may land on the freed address, so comparing it with
    // the old pointer would prove nothing.
    EXPECT_NE(again, nullptr);
    EXPECT_EQ(facade.GetManager("DebugManager"), again);
}

TEST_F(AppFacadeTest, DispatcherRunsActionsFromOtherThreadsOnTheMainThreadNextFrame) {
    Dispatcher* dispatcher = facade.dispatcher();
    ASSERT_NE(dispatcher, nullptr);
    EXPECT_EQ(facade.GetManager("MainThreadDispatcher"), dispatcher);

    std::thread::id ranOn;
    // The join guarantees that the action is queued before the count is read.
    std::thread([&] { Dispatcher::Enqueue([&] { ranOn = std::this_thread::get_id(); }); }).join();
    EXPECT_EQ(Dispatcher::pendingCount(), 1u);
    Frame();
    // A default thread id matches no running thread, so equality also proves that the action ran.
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(AppFacadeTest, NetworkEventsReachTheDispatchCommandInArrivalOrder) {
    facade.AddManager<NetworkManager>();
    std::vector<std::string> seen;
    facade.RegisterCommand(NetworkManager::kDispatchMessage, [&](const Message& m) {
        auto event = std::any_cast<NetworkManager::SocketEvent>(m.body);
        seen.push_back(std::to_string(event.key) + "=" + event.data);
    });
    // One thread adds both events, which fixes their arrival order.
    std::thread([] {
        NetworkManager::AddEvent(101, "connected");
        NetworkManager::AddEvent(104, "{\"e\":1}");
    }).join();
    EXPECT_TRUE(seen.empty());
    Frame();
    EXPECT_EQ(seen, (std::vector<std::string>{"101=connected", "104={\"e\":1}"}));
    // The handler refers to the local vector, so it must be gone before the test returns.
    facade.RemoveCommand(NetworkManager::kDispatchMessage);
}

TEST_F(AppFacadeTest, DebugManagerMeasuresFramesPerRealSecond) {
    auto* debug = facade.AddManager<DebugManager>();
    // Nine frames of 0.1 s make 0.9 s, less than a full second, so no rate exists yet. Eleven more
    // bring the total to 2.0 s and the rate to 10.
    Frames(9, 0.1);
    EXPECT_EQ(debug->fps(), 0.0f);
    Frames(11, 0.1);
    EXPECT_NEAR(debug->fps(), 10.0f, 0.01f);
}

} // namespace
} // namespace kx::framework
