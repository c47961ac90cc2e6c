/*
 * Checks the path from server replies to the handlers set on clientZiviApp. Most tests skip the
 * socket: Reply queues the event a server answer would raise, Frame runs the engine once, and the
 * packet handler's calls are collected in `delivered`. The last test sends the same kind of reply
 * through a real local connection. Event and the engine are static state, so each test resets them
 * when it ends.
 */
#include "src/net/EventManager.h"
#include "src/net/NetMessageEvent.h"
#include "src/net/ZiviClient.h"
#include "src/net/clientZiviApp.h"
#include "tests/src/net/NetTestSupport.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/LogCapture.h"
#include "platform/engine/Object.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// One call of the packet handler, with the payload as JSON text so that whole sequences compare
// with ==. A null payload is kept as "nil", which tells it apart from an empty object, "{}".
struct Delivered {
    int32_t id;
    int32_t code;
    std::string payload;
    bool operator==(const Delivered&) const = default;
};

class BridgeTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        engine::Engine::Instance().SetClock(clock);
        app = engine::GameObject::Create("Network")->AddComponent<clientZiviApp>();
        app->SetNetPacketCall([this](int32_t id, int32_t code, const JsonPtr& payload) {
            delivered.push_back({id, code, payload ? JsonToText(*payload) : "nil"});
        });
        Frame(); // Start registers the handlers
    }
    // Event's queues and registrations are static, so anything left here would reach the next
    // test.
    void TearDown() override {
        engine::Engine::Reset();
        Event::clear();
        Event::clearFiredEvents();
    }
    void Frame() {
        clock->Advance(0.02);
        engine::Engine::Instance().Tick();
    }
    // Only queues the event; nothing is delivered until Frame. A null `payloadJson` sends a null
    // JsonPtr, not JSON null.
    void Reply(int32_t id, int32_t code, const char* payloadJson) {
        Event::fireOut("onEventBackFromServer", id, code, payloadJson ? ParseJson(payloadJson) : JsonPtr());
    }

    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    // Not owned here, and dangling once its GameObject is destroyed.
    clientZiviApp* app = nullptr;
    std::vector<Delivered> delivered;
};

TEST_F(BridgeTest, PassesServerEventsToThePacketHandlerOnTheNextFrame) {
    Reply(7, 1, R"({"a":1})");
    Reply(8, 0, nullptr);
    EXPECT_TRUE(delivered.empty());
    Frame();
    EXPECT_EQ(delivered, (std::vector<Delivered>{{7, 1, R"({"a":1})"}, {8, 0, "nil"}}));
}

// With code 1, a 9998 reply is split: each key becomes an id and its value the payload, so
// "102":[2] arrives as {102, 1, "[2]"}. With code 0 it passes through whole under 9998.
TEST_F(BridgeTest, LoginBatchFansOutIntoItsEventsUnlessItFailed) {
    Reply(9998, 1, R"({"101":{"x":1},"102":[2]})");
    Reply(9998, 0, R"({"101":{}})");
    Frame();
    EXPECT_EQ(delivered,
              (std::vector<Delivered>{{101, 1, R"({"x":1})"}, {102, 1, "[2]"}, {9998, 0, R"({"101":{}})"}}));
}

TEST_F(BridgeTest, MalformedLoginBatchIsLoggedAndTheQueueGoesOn) {
    engine::LogCapture log;
    // Two ways to be malformed: a payload that is an array, and a key that is not a number. Each
    // costs one error line, and the reply queued behind them still arrives.
    Reply(9998, 1, R"([1,2])");
    Reply(9998, 1, R"({"abc":1})");
    Reply(5, 1, nullptr);
    Frame();
    EXPECT_EQ(log.Count(engine::LogType::Error), 2u);
    EXPECT_TRUE(
        log.Contains("Event::processOutEvents: event=onEventBackFromServer\n", engine::LogType::Error));
    EXPECT_EQ(delivered, (std::vector<Delivered>{{5, 1, "nil"}}));
}

TEST_F(BridgeTest, EveryServerEventReachesEventManagerListeners) {
    std::vector<int32_t> seen;
    // Id and code are packed into one number: 101 with code 1 gives 1011, with code 2 gives 1012.
    // The first comes out of a login batch, the second from a direct reply, so both routes must
    // reach the listener.
    auto listener = EventManager::MakeListener<NetMessageEvent>(
        [&](const std::shared_ptr<NetMessageEvent>& e) { seen.push_back(e->m_Id * 10 + e->m_Retcode); });
    EventManager::Instance().AddListener(101, listener);
    Reply(9998, 1, R"({"101":{}})");
    Reply(101, 2, nullptr);
    Frame();
    // The listener captures the local `seen`, so it must be gone before the test returns. The
    // reply after this would add 1013.
    EventManager::Instance().RemoveListener(101, listener);
    Reply(101, 3, nullptr);
    Frame();
    EXPECT_EQ(seen, (std::vector<int32_t>{1011, 1012}));
    EXPECT_THROW(EventManager::Instance().Send<NetMessageEvent>(1, nullptr), ArgumentException);
}

TEST_F(BridgeTest, ConnectionStateAndNoticeHandlers) {
    engine::LogCapture log;
    std::vector<bool> states;
    std::vector<std::string> notices;
    app->SetConnectStateCall([&](bool ok) { states.push_back(ok); });
    app->SetWindEventCall([&](const std::string& id, const std::vector<std::string>& args) {
        std::string line = id;
        for (const auto& arg : args)
            line += "," + arg;
        notices.push_back(line);
    });
    Event::fireOut("onConnectStatus", true);
    // The first string is the notice id. The integer between the other strings is dropped from the
    // arguments, hence "n1,a,b".
    Event::fireOut("onWindEventToLua", std::string("n1"), std::string("a"), int32_t{3}, std::string("b"));
    Frame();
    EXPECT_EQ(states, (std::vector<bool>{true}));
    EXPECT_EQ(notices, (std::vector<std::string>{"n1,a,b"}));
    EXPECT_TRUE(log.Contains("===--- clientZiviApp onConnectStatus True"));
    app->RemoveConnectStateCall();
    Event::fireOut("onConnectStatus", false);
    Frame();
    EXPECT_EQ(states.size(), 1u);
}

TEST_F(BridgeTest, SettingAHandlerAgainReleasesThePreviousOne) {
    auto first = std::make_shared<int>(1);
    std::weak_ptr<int> watch = first;
    // Moving `first` into the closure leaves the handler as the sole owner, so `watch` expires
    // exactly when that handler is destroyed.
    app->SetConnectStateCall([held = std::move(first)](bool) {});
    EXPECT_FALSE(watch.expired());
    app->SetConnectStateCall([](bool) {});
    EXPECT_TRUE(watch.expired());
}

TEST_F(BridgeTest, ResourceInitCreatesThePacketClientWhichDiesWithTheComponent) {
    engine::LogCapture log;
    Event::fireIn("onResourceInitFinish");
    Frame();
    ASSERT_TRUE(ZiviClient::app);
    // A second init event must not replace the client: it is refused with an error.
    Event::fireIn("onResourceInitFinish");
    Frame();
    EXPECT_TRUE(log.Contains("Only one instance of ZiviClient!", engine::LogType::Error));
    // `app` must not be used after this line.
    engine::DestroyImmediate(app->gameObject());
    EXPECT_FALSE(ZiviClient::app);
    EXPECT_TRUE(log.Contains("clientapp::OnDestroy(): end"));
}

TEST_F(BridgeTest, RepliesTravelFromTheSocketThroughTheFrameLoop) {
    Event::fireIn("onResourceInitFinish");
    Frame();
    test::TcpPeer peer;
    std::vector<bool> states;
    app->SetConnectStateCall([&](bool ok) { states.push_back(ok); });
    ZiviClient::app->ConnectServer("127.0.0.1", peer.port());
    peer.Accept();
    // Sleeps 1 ms per frame to give the socket real time to work, and gives up after 5000 frames,
    // which is 100 s on the manual clock. The final done() lets a condition met in the last frame
    // still count.
    auto frameUntil = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 5000 && !done(); ++i) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    ASSERT_TRUE(frameUntil([&] { return !states.empty(); }));
    ZiviClient::app->SendClientCall(9998, {});
    EXPECT_EQ(peer.ReadBody(), R"({"e":9998,"c":1})");
    peer.SendReply(R"({"e":9998,"r":1,"p":{"101":{"hero":"a"},"102":{"bag":[]}}})", true);
    peer.Close();
    // The batch accounts for two deliveries, 101 and 102; the third, id -1 with an empty object,
    // is expected once the peer has closed.
    ASSERT_TRUE(frameUntil([&] { return delivered.size() == 3; }));
    EXPECT_EQ(delivered, (std::vector<Delivered>{
                             {101, 1, R"({"hero":"a"})"}, {102, 1, R"({"bag":[]})"}, {-1, 1, "{}"}}));
}

} // namespace
} // namespace kx
