#include "src/services/AlarmClockManager.h"

#include "platform/engine/GameObject.h"
#include "tests/platform/framework/LuaHostTestSupport.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using engine::LogType;

// Alarms whose handlers are real script functions: each appends its name to the global `rang`.
class AlarmClockManagerTest : public framework::test::LuaHostTest {
protected:
    void SetUp() override {
        LuaHostTest::SetUp();
        alarms = engine::GameObject::Create("Alarms")->AddComponent<AlarmClockManager>();
        host->luaState()->SetFunction("remove", [this](std::string key) { alarms->RemoveACItem(key); });
        host->luaState()->SetFunction("add", [this](std::string key, double time) { Add(key, time); });
        host->DoString("rang = {}\n"
                       "function Ringer(name, body) return function() rang[#rang + 1] = name; "
                       "if body then body() end end end");
    }

    AlarmClockItem::Ptr Add(const std::string& key, double time, const std::string& body = "nil") {
        host->DoString("kxRinger = Ringer('" + key + "', " + body + ")");
        auto item = std::make_shared<AlarmClockItem>(time, host->luaState()->GetFunction("kxRinger"));
        alarms->AddACTime(key, item);
        return item;
    }
    std::string Rang() { return EvalAs<std::string>("table.concat(rang, ',')"); }

    AlarmClockManager* alarms = nullptr;
};

TEST_F(AlarmClockManagerTest, AnAlarmRingsInTheTickThatPassesItsTimeOnTheRealTimeClock) {
    Add("early", 100.5);
    Frames(20);
    EXPECT_EQ(Rang(), "") << "nothing rings before the time is set";
    alarms->SetStartTime(100.2);
    EXPECT_EQ(alarms->GetTime(), 100);
    EXPECT_NEAR(alarms->GetAccurateTime(), 100.2, 1e-6);
    Frames(7); // 0.7 s
    EXPECT_EQ(Rang(), "");
    Frames(2); // the tick from 100 to 101 about 0.8 s after setting
    EXPECT_EQ(Rang(), "early");
    EXPECT_EQ(alarms->GetTime(), 101);
    EXPECT_TRUE(alarms->ActiveKeys().empty()) << "an alarm rings once and is released";
    Frames(30);
    EXPECT_EQ(Rang(), "early");
}

TEST_F(AlarmClockManagerTest, SettingTheTimeCatchesUpLessThanThirtySecondsAndSkipsOtherJumps) {
    struct Case {
        const char* name;
        double from, to;
        const char* rings;
        int timeAfter;
    } cases[] = {
        {"forward 10 s rings every alarm in order of the ticks", 100, 110, "a101,a105,a110", 110},
        {"forward 29.5 s is still caught up", 100, 129.5, "a101,a105,a110,a120", 129},
        {"forward exactly 30 s rings none", 100, 130, "", 130},
        {"forward 40 s rings none", 100, 140, "", 140},
        {"backwards rings none", 100, 90, "", 90},
        {"the same second again rings none", 100, 100.4, "", 100},
    };
    for (const Case& c : cases) {
        host->DoString("rang = {}");
        alarms->SetStartTime(c.from);
        // Added out of time order: within a tick the order of adding rules, across ticks time.
        for (double t : {110.0, 105.0, 101.0, 120.0, 135.0})
            Add("a" + std::to_string(int(t)), t);
        alarms->SetStartTime(c.to);
        EXPECT_EQ(Rang(), c.rings) << c.name;
        EXPECT_EQ(alarms->GetTime(), c.timeAfter) << c.name;
        for (const std::string& key : alarms->ActiveKeys())
            alarms->RemoveACItem(key);
        alarms->SetStartTime(1e6); // far away: next case starts fresh
    }
}

TEST_F(AlarmClockManagerTest, AfterAJumpBackAnAlarmRingsWhenTheClockReachesItAgain) {
    alarms->SetStartTime(200);
    Add("due", 200.5);
    alarms->SetStartTime(195.5);
    Frames(50); // 5 s: 195 -> 200
    EXPECT_EQ(Rang(), "");
    Frames(10);
    EXPECT_EQ(Rang(), "due");
}

TEST_F(AlarmClockManagerTest, AlarmsOfOneTickRingInTheOrderTheyWereAdded) {
    alarms->SetStartTime(100);
    Add("late-but-first", 100.9);
    Add("early-but-second", 100.1);
    Add("next-tick", 101.5);
    Frames(10);
    EXPECT_EQ(Rang(), "late-but-first,early-but-second");
}

TEST_F(AlarmClockManagerTest, AddingUnderAKeyReplacesAndReleasesTheOldAlarm) {
    alarms->SetStartTime(100);
    AlarmClockItem::Ptr old = Add("k", 100.5);
    AlarmClockItem::Ptr fresh = Add("k", 101.5);
    EXPECT_FALSE(old->hasHandler()) << "released";
    EXPECT_TRUE(fresh->hasHandler());
    Frames(25);
    EXPECT_EQ(Rang(), "k");
    EXPECT_EQ(alarms->GetTime(), 102);
}

TEST_F(AlarmClockManagerTest, RemovalsAndAdditionsInsideAHandlerTakeEffectWhenTheTickEnds) {
    alarms->SetStartTime(100);
    // "first" removes "second" (due later in the same tick: still rings) and "third" (next tick:
    // never rings), and re-adds its own key for a later time (rings then).
    Add("first", 100.2, "function() remove('second') remove('third') add('first', 102.5) end");
    Add("second", 100.6);
    Add("third", 101.5);
    Frames(10);
    EXPECT_EQ(Rang(), "first,second");
    EXPECT_EQ(alarms->ActiveKeys(), std::vector<std::string>{"first"});
    Frames(30);
    EXPECT_EQ(Rang(), "first,second,first");
    EXPECT_TRUE(alarms->ActiveKeys().empty());
}

TEST_F(AlarmClockManagerTest, AFailingHandlerIsLoggedAndTheTickGoesOn) {
    alarms->SetStartTime(100);
    Add("bad", 100.3, "function() error('broken alarm') end");
    Add("good", 100.6);
    Frames(10);
    EXPECT_EQ(Rang(), "bad,good");
    EXPECT_TRUE(log.Contains("broken alarm", LogType::Exception));
}

TEST_F(AlarmClockManagerTest, RemovingAWaitingOrActiveAlarmReleasesIt) {
    alarms->SetStartTime(100);
    AlarmClockItem::Ptr a = Add("a", 100.5);
    alarms->RemoveACItem("a");
    alarms->RemoveACItem("unknown");
    EXPECT_FALSE(a->hasHandler());
    Frames(10);
    EXPECT_EQ(Rang(), "");
    AlarmClockItem item(5);
    EXPECT_FALSE(item.CheckIsDone(5, 6)) << "(old, new]: the old end is not in";
    EXPECT_TRUE(item.CheckIsDone(4, 5));
}

} // namespace
} // namespace kx
