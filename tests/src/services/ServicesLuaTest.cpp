/*
 * Checks the service bindings from the Lua side, with a script host, the bindings and two managers
 * set up for each test. One test looks up lists of member names on Lua expressions and reports
 * those that are nil. The other lets a script set an alarm and two tweens, advances the clocks
 * from C++, and reads the results back through Lua globals.
 */
#include "src/services/Services_lua.h"

#include "platform/kelp/GTween.h"
#include "platform/kelp/Kelp_lua.h"
#include "src/services/AlarmClockManager.h"
#include "src/services/ServicesComponents.h"
#include "src/services/SoundManager.h"
#include "tests/platform/framework/LuaHostTestSupport.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

class ServicesLuaTest : public framework::test::LuaHostTest {
protected:
    void SetUp() override {
        LuaHostTest::SetUp();
        RegisterServicesComponents();
        kelp::BindKelpLua(host->state());
        BindServicesLua(host->state());
        auto& facade = framework::AppFacade::Instance();
        facade.AddManager<SoundManager>();
        alarms = facade.AddManager<AlarmClockManager>();
    }
    void TearDown() override {
        // Tweens can still hold Lua functions, so they are dropped before the base class tears
        // down its part.
        kelp::GTween::Clean();
        LuaHostTest::TearDown();
    }
    // The names of `list` that `owner` (a Lua expression) lacks, joined by ",".
    std::string Missing(const std::string& owner, const std::vector<std::string>& list) {
        std::string names;
        // Builds the inside of a Lua table: Init and luaPath become 'Init', 'luaPath'. The names
        // are pasted in unescaped, so they must not contain quotes.
        for (const std::string& n : list)
            names += (names.empty() ? "'" : ", '") + n + "'";
        // The list of missing names is a Lua global because the next call evaluates a separate
        // piece of code, which could not see a local. Only nil counts as missing; a member whose
        // value is false would pass.
        host->DoString("local o = " + owner + "\nmissing = {}\nfor _, n in ipairs({" + names +
                       "}) do if o[n] == nil then missing[#missing + 1] = n end end");
        return EvalAs<std::string>("table.concat(missing, ',')");
    }
    AlarmClockManager* alarms = nullptr;
};

TEST_F(ServicesLuaTest, EveryMemberTheScriptsUseIsBound) {
    struct Class {
        std::string owner;
        std::vector<std::string> members;
    } classes[] = {
        {"LuaConst", {"luaDir", "osDir", "luaResDir", "zbsDir", "openLuaSocket", "openLuaDebugger"}},
        {"LuaReloadHelper",
         {"luaPath", "Init", "ReloadLuaFile", "ReloadAllFile", "OpenToolFrame", "GetFileList"}},
        {"AppFacade.GetManager('SoundManager')",
         {"LoadAudioClip",   "PlayMusic",      "NextMusic",       "PlayNextMusic",  "StopLastMusic",
          "PlaySound",       "PlayUI",         "StopMusic",       "StopSound",      "StopUI",
          "StopAll",         "StopAllMusic",   "StopAllSounds",   "StopAllUI",      "PauseAll",
          "PauseAllMusic",   "PauseAllSounds", "PauseAllUI",      "ResumeAll",      "ResumeAllMusic",
          "ResumeAllSounds", "ResumeAllUI",    "SetGlobalVolume", "SetMusicVolume", "SetSoundVolume",
          "SetMusicValue",   "SetSoundValue",  "GetMusicValue",   "GetSoundValue",  "SetSoundPitch"}},
        {"AlarmClockItem", {"New"}},
        {"AlarmClockItem.New(1)", {"CheckIsDone", "DoRinging", "Dispose"}},
        {"AppFacade.GetManager('AlarmClock')",
         {"SetStartTime", "GetTime", "GetAccurateTime", "AddACTime", "RemoveACItem"}},
        {"TweenUtils",
         {"TweenFloat", "TweenVector2", "TweenVector3", "StopTween", "KillTween", "TurnCard", "SetEase",
          "SetDelay", "SetTarget", "SetKilledIsComplate", "SetLoops", "OnComplete"}},
        {"DeviceUtil",
         {"NetAvailable", "IsWifi", "GetSystemLanguage", "UUID", "DeviceModel", "SystemVersion", "DeviceType",
          "IpAddress", "MacAddress"}},
    };
    // An empty result means that nothing is missing; otherwise the failure message shows the
    // missing names beside their owner.
    for (const Class& c : classes)
        EXPECT_EQ(Missing(c.owner, c.members), "") << c.owner;
    EXPECT_EQ(EvalAs<std::string>("DeviceUtil.DeviceType"), "Android");
}

TEST_F(ServicesLuaTest, ScriptsSetAlarmsAndTweensThroughTheBindings) {
    // Results go into globals so that EvalAs can read them later. The second tween passes nil as
    // its completion function, which must be accepted.
    host->DoString(R"(
        local clock = AppFacade.GetManager("AlarmClock")
        clock:SetStartTime(1000)
        clock:AddACTime("open", AlarmClockItem.New(1000.5, function() opened = clock:GetTime() end))
        seen = {}
        TweenUtils.TweenFloat(0, 1, 0.5, function(v) seen[#seen + 1] = v end, function() tweened = true end)
        TweenUtils.TweenVector2(Vector2.New(0, 0), Vector2.New(2, 4), 0.5, function(v) lastY = v.y end, nil)
    )");
    // Twelve steps of 0.1 s make 1.2 s: past the alarm at 1000.5 and the 0.5 s tweens, and past
    // just one whole second, so the clock ends at 1001. The tweens are advanced by their own call,
    // next to the frame.
    for (int i = 0; i < 12; ++i) {
        Frame(0.1);
        kelp::TweenManager::Update(0.1, 0.1);
    }
    EXPECT_EQ(EvalAs<double>("opened"), 1000) << "handlers ring inside the tick, before the time moves on";
    EXPECT_EQ(alarms->GetTime(), 1001);
    EXPECT_TRUE(EvalAs<bool>("tweened"));
    // The last update must deliver the end value itself, not a value just short of it.
    EXPECT_EQ(EvalAs<double>("seen[#seen]"), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(EvalAs<double>("lastY")), 4);
}

} // namespace
} // namespace kx
