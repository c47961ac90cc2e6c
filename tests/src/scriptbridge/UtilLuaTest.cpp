/*
 * Drives Util from both sides of the script boundary: C++ calling into Lua functions and tables,
 * and Lua scripts calling the bound Util table. The fixture installs the binder and then starts
 * the host. Each test defines globals with DoString and reads results back through EvalAs,
 * GetTable or GetFunction, so those globals carry data between the two languages. Work that is put
 * off, such as removing a manager or clearing children, is checked after a Frame.
 */
#include "src/scriptbridge/Util.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/LuaEngineRefs.h"
#include "platform/framework/LuaManager.h"
#include "src/scriptbridge/Scriptbridge_lua.h"
#include "tests/platform/framework/LuaHostTestSupport.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using engine::LogType;
using framework::LuaValue;

class UtilLuaTest : public framework::test::LuaHostTest {
protected:
    // The binder is handed to LuaManager ahead of the base SetUp, so the host the tests receive
    // already knows the Util table. Keep this order when adding setup steps.
    void SetUp() override {
        framework::LuaManager::SetBinder(&BindScriptbridgeLua);
        LuaHostTest::SetUp();
    }
    // Evaluates a Lua table constructor by assigning it to the global kxTable and fetching that
    // global by name. A second call in the same test rebinds the global.
    lua::LuaTable Table(const std::string& constructor) {
        host->DoString("kxTable = " + constructor);
        return host->luaState()->GetTable("kxTable");
    }
};

TEST_F(UtilLuaTest, CallMethodReachesScriptsOnlyThroughARegisteredHost) {
    host->DoString("M = { Add = function(a, b) return a + b, 'done' end, Table = function() return {} end }");
    auto results = Util::CallMethod("M", "Add", 2, 3);
    ASSERT_TRUE(results);
    ASSERT_EQ(results->size(), 2u);
    EXPECT_EQ(std::get<double>((*results)[0]), 5.0);
    EXPECT_EQ(Util::CallMethod<double>("M", "Add", 2, 3), 5.0);
    EXPECT_THROW(Util::CallMethod<std::string>("M", "Table"), lua::LuaException); // a table is no text
    EXPECT_TRUE(Util::GetLuaMethod("M", "Add"));
    EXPECT_FALSE(Util::GetLuaMethod("M", "Sub"));
    EXPECT_THROW(Util::CallMethod("M", "Sub"), lua::LuaException);

    // With the manager gone there is no host to call, and the same M.Add that worked above now
    // gives an empty result instead of an exception. Even GoToLoginUI, which throws in the next
    // test when a host lacks it, merely returns false here.
    framework::AppFacade::Instance().RemoveManager<framework::LuaManager>();
    Frame();
    EXPECT_FALSE(Util::CallMethod("M", "Add", 1, 1));
    EXPECT_FALSE(Util::GetLuaMethod("M", "Add"));
    EXPECT_FALSE(Util::Call(ScriptEntries::GoToLoginUI));
}

TEST_F(UtilLuaTest, OptionalEntriesAreSkippedWhenAbsentAndSafeCallLogsErrors) {
    // No script has defined either entry yet, so the two calls differ only in whether the entry is
    // optional.
    EXPECT_FALSE(Util::Call(ScriptEntries::OnLowMemoryWarning));
    EXPECT_THROW(Util::Call(ScriptEntries::GoToLoginUI), lua::LuaException); // required: must exist

    // ShowWnd stores its argument before raising, which lets the test tell a call that arrived and
    // failed from one that was never made. The newline puts GlobalFunc on the second line of the
    // chunk, hence the DoString:2 in the expected log text.
    host->DoString("paused = nil function OnApplicationPause(p) paused = p end\n"
                   "GlobalFunc = { ShowWnd = function(name) shown = name; error('no window') end }");
    EXPECT_TRUE(Util::SafeCall(ScriptEntries::OnApplicationPause, true));
    EXPECT_TRUE(EvalAs<bool>("paused"));
    log.Clear();
    EXPECT_FALSE(Util::SafeCall(ScriptEntries::ShowWnd, ScriptEntries::kWndBattleMain));
    EXPECT_EQ(EvalAs<std::string>("shown"), "WndBattleMain");
    EXPECT_TRUE(log.Contains("LuaException: DoString:2: no window\nstack traceback:", LogType::Exception));
}

TEST_F(UtilLuaTest, LuaTableValuesParseTheValueText) {
    // Conversions go by the printed text of a value. The number 5 reads as the string 5 and the
    // string 12 as an integer, while 2.5 is not integer text and raises FormatException. Booleans
    // print as True and are parsed without regard to case, so FALSE is accepted.
    lua::LuaTable t =
        Table("{ n = 5, s = '12', f = 2.5, yes = true, no = 'FALSE', list = { 1, 'x', true }, word = 'hi' }");
    EXPECT_EQ(Util::GetLuaTableValue<int32_t>(t, "n"), 5);
    EXPECT_EQ(Util::GetLuaTableValue<int32_t>(t, "s"), 12);
    EXPECT_THROW(Util::GetLuaTableValue<int32_t>(t, "f"), FormatException);
    EXPECT_THROW(Util::GetLuaTableValue<int64_t>(t, "word"), FormatException);
    EXPECT_EQ(Util::GetLuaTableValue<float>(t, "f"), 2.5f);
    EXPECT_EQ(Util::GetLuaTableValue<std::string>(t, "n"), "5");
    EXPECT_EQ(Util::GetLuaTableValue<std::string>(t, "yes"), "True");
    EXPECT_TRUE(Util::GetLuaTableValue<bool>(t, "yes"));
    EXPECT_FALSE(Util::GetLuaTableValue<bool>(t, "no"));
    EXPECT_FALSE(Util::GetLuaTableValue<bool>(t, "missing"));
    EXPECT_EQ(Util::GetLuaTableValue<int32_t>(t, "missing"), 0);

    // A nested table comes back as a list of variants, each element keeping its own type. A
    // missing key gives an empty list, but a present value that is no table raises
    // InvalidCastException.
    auto list = Util::GetLuaTableValue<Util::LuaResults>(t, "list");
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(std::get<std::string>(list[1]), "x");
    EXPECT_THROW(Util::GetLuaTableValue<Util::LuaResults>(t, "word"), InvalidCastException);
    EXPECT_TRUE(Util::GetLuaTableValue<Util::LuaResults>(t, "missing").empty());
}

TEST_F(UtilLuaTest, ScriptsSeeTheUtilMembers) {
    // The script gathers the names that are not functions in Util, so a failure prints exactly
    // which members are lacking.
    host->DoString(
        "kxMissing = {}\n"
        "for name in ('Int Float Long Random Uid GetTime Child Peer md5 md5file ClearChild '\n"
        "  .. 'ClearMemory DataPath GetRelativePath GetFileText NetAvailable IsWifi AppContentPath '\n"
        "  .. 'Log LogWarning LogError CheckRuntimeFile CallMethod GetLuaMethod CheckEnvironment '\n"
        "  .. 'DateDiff'):gmatch('%S+') do\n"
        "  if type(Util[name]) ~= 'function' then kxMissing[#kxMissing + 1] = name end\n"
        "end\n"
        "kxMissing = table.concat(kxMissing, ' ')");
    EXPECT_EQ(EvalAs<std::string>("kxMissing"), "");
    EXPECT_EQ(EvalAs<std::string>("Util.Uid('a_b_c')"), "c");
    // The terms are 12 from text, 2 because the tie 2.5 goes to the even neighbour, 1 for true and
    // 0 for nil, which makes 15.
    EXPECT_EQ(EvalAs<double>("Util.Int('12') + Util.Int(2.5) + Util.Int(true) + Util.Int(nil)"), 15.0);
    EXPECT_EQ(EvalAs<double>("Util.Long(3.5)"), 4.0);
    // The double nearest to 2.675 lies slightly below it, so two decimals give 2.67. The tolerance
    // covers the float being widened to a Lua number.
    EXPECT_NEAR(EvalAs<double>("Util.Float(2.675)"), 2.67, 1e-6);
    EXPECT_EQ(EvalAs<std::string>("Util.md5('a')"), "0cc175b9c0f1b6a831c399e269772661");
    // pcall returns false and the error value; select(2, ...) keeps the message alone.
    EXPECT_EQ(EvalAs<std::string>("select(2, pcall(Util.md5file, '/no/such/file'))"),
              "md5file() fail, error:Could not find file '/no/such/file'.");
    EXPECT_TRUE(EvalAs<bool>("Util.CheckEnvironment()"));
    EXPECT_GT(EvalAs<double>("Util.GetTime()"), 1.6e12);

    // 90061001 ms is 86400000 + 3600000 + 60000 + 1000 + 1, one of each unit. The second result is
    // the first instant, which is how a script receives the moved reference that C++ gets through
    // its reference parameter.
    host->DoString("local d, t2 = Util.DateDiff(90061001, 0) kxDiff = d .. '|' .. t2");
    EXPECT_EQ(EvalAs<std::string>("kxDiff"), "1天1小时1分钟1秒1毫秒|90061001");
    // Present-day instants, as Util.GetTime() gives them: every millisecond counts.
    host->DoString("kxWrong = 0\n"
                   "for d = 1, 300 do\n"
                   "  local t = 1760000000000 + d * 7919\n"
                   "  local text = Util.DateDiff(t + d, t)\n"
                   "  local want = string.format('0天0小时0分钟%d秒%d毫秒', math.floor(d / 1000), d % 1000)\n"
                   "  if text ~= want then kxWrong = kxWrong + 1 end\n"
                   "end");
    EXPECT_EQ(EvalAs<double>("kxWrong"), 0.0);
    // DateDiff returns two values; the extra parentheses cut them down to the text.
    EXPECT_EQ(EvalAs<std::string>("(Util.DateDiff(1760000000001, 1760000000000))"), "0天0小时0分钟0秒1毫秒");

    // Whole-number bounds must give whole numbers from 1 up to but not including 4. Fractional
    // bounds must give fractions within the bounds; leaving the loop on a value out of range stops
    // a later draw from setting floats back to true.
    host->DoString("ints, floats = true, false\n"
                   "for i = 1, 200 do\n"
                   "  local n = Util.Random(1, 4) if n % 1 ~= 0 or n < 1 or n >= 4 then ints = false end\n"
                   "  local f = Util.Random(0.5, 0.75) if f % 1 ~= 0 then floats = true end\n"
                   "  if f < 0.5 or f > 0.75 then floats = false break end\n"
                   "end");
    EXPECT_TRUE(EvalAs<bool>("ints"));
    EXPECT_TRUE(EvalAs<bool>("floats"));

    // Pair swaps its arguments, so a result that kept the order or dropped the second value would
    // show up.
    host->DoString("M = { Pair = function(a, b) return b, a end }\n"
                   "kxA, kxB = Util.CallMethod('M', 'Pair', 1, 'x')");
    EXPECT_EQ(EvalAs<std::string>("kxA"), "x");
    EXPECT_EQ(EvalAs<double>("kxB"), 1.0);
    EXPECT_EQ(EvalAs<std::string>("select(2, pcall(Util.CallMethod, 'M', 'Nope'))"),
              "attempt to call 'M.Nope' (a nil value)");
    // A step that is no table, and a lookup whose metamethod raises: both reach the calling script.
    EXPECT_EQ(EvalAs<std::string>("select(2, pcall(Util.CallMethod, 'M.Pair', 'x'))"),
              "attempt to call 'M.Pair.x' (a nil value)");
    // Level 0 makes error leave out the position prefix, so the message can be compared whole.
    host->DoString("Strict = setmetatable({}, {__index = function(_, k) error('no member ' .. k, 0) end})");
    EXPECT_EQ(EvalAs<std::string>("select(2, pcall(Util.CallMethod, 'Strict', 'Go'))"), "no member Go");
    EXPECT_EQ(EvalAs<double>("select('#', Util.CallMethod('M', 'Pair', 1, 2))"), 2.0);
    EXPECT_EQ(EvalAs<std::string>("type(Util.GetLuaMethod('M', 'Pair'))"), "function");
}

TEST_F(UtilLuaTest, ScriptsFindSceneObjectsThroughUtil) {
    auto* root = engine::GameObject::Create("root");
    auto* a = engine::GameObject::Create("a");
    a->transform().SetParent(&root->transform());
    auto* b = engine::GameObject::Create("b");
    b->transform().SetParent(&root->transform());
    // kxFind covers lookup from a game object, from its transform and through a sibling. The last
    // result is nil for an unknown name, which is why the C++ tuple ends in an optional.
    host->DoString(
        "function kxFind(go) return Util.Child(go, 'a').name, Util.Peer(Util.Child(go, 'a'), 'b').name,"
        " Util.Child(go.transform, 'a').name, Util.Child(go, 'zzz') end");
    lua::LuaFunction find = host->GetFunction("kxFind");
    auto results = find.Call<std::tuple<std::string, std::string, std::string, std::optional<std::string>>>(
        engine::Ref<engine::GameObject>(root));
    EXPECT_EQ(std::get<0>(results), "a");
    EXPECT_EQ(std::get<1>(results), "b");
    EXPECT_EQ(std::get<2>(results), "a");
    EXPECT_FALSE(std::get<3>(results));

    // The count is read a frame after the call, so the children need not vanish at once.
    host->GetFunction("Util.ClearChild").Call(engine::Ref<engine::Transform>(&root->transform()));
    Frame();
    EXPECT_EQ(root->transform().childCount(), 0);
}

} // namespace
} // namespace kx
