/*
 * Tests the Lua host from script loading to shutdown: where scripts come from, how C++ calls
 * functions by dotted path, how errors surface, and how start, restart and per-frame beats behave.
 * Scripts are supplied as text in the content table or as files in a temporary directory, run in
 * the host's state, and inspected by evaluating expressions there. A restart replaces that state,
 * so globals, registered C functions and anything remembered about the old one must be set up or
 * looked up again. Calls made from C++ must also leave the Lua stack as they found it.
 */
#include "LuaHostTestSupport.h"

#include "platform/engine/GameObject.h"
#include "platform/framework/LuaLooper.h"

#include <gtest/gtest.h>

namespace kx::framework {
namespace {

using engine::LogType;

// Lua nil arrives as the monostate alternative of the variant.
bool IsNil(const LuaValue& value) {
    return std::holds_alternative<std::monostate>(value);
}

class LuaManagerTest : public test::LuaHostTest {
protected:
    // Returns the text of the script error that the call raises. If nothing is thrown, it records
    // a failure and returns an empty string, so a search in the result fails as well; exceptions
    // of other types pass through.
    std::string ErrorOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const lua::LuaException& e) {
            return e.what();
        }
        ADD_FAILURE() << "no script error";
        return {};
    }

    // The callback captures only this, so it may name stages, which is declared below it: the
    // vector exists by the time a start reports anything.
    LuaStartup startup{"Main.lua.txt", "Main", "UpdateAllToRestart",
                       [this](const char* stage) { stages.push_back(stage); }};
    std::vector<std::string> stages;
};

TEST_F(LuaManagerTest, ScriptsComeFromTheDevelopmentDirectoryBeforeContent) {
    // The development directory holds no Main yet, so the lookup falls through to this entry.
    content["Main.lua.txt"] = "source = 'content'";
    content["Logic/Hero.lua.txt"] = "return { name = 'hero' }";
    host->DoFile("Main.lua.txt");
    EXPECT_EQ(EvalAs<std::string>("source"), "content");
    // The module name is turned into a content name: Logic.Hero becomes Logic/Hero.lua.txt.
    EXPECT_EQ(EvalAs<std::string>("require('Logic.Hero').name"), "hero");

    DevScript("Main", "source = 'dev'");
    // All three spellings must resolve to the one file Main.lua. The global is cleared on each
    // pass so that a value left from the previous spelling cannot satisfy the check.
    for (const char* name : {"Main.lua.txt", "Main.lua", "Main"}) {
        host->DoString("source = nil");
        host->DoFile(name);
        EXPECT_EQ(EvalAs<std::string>("source"), "dev") << name;
    }
}

TEST_F(LuaManagerTest, MissingAndEscapingScriptNamesAreNotFound) {
    // This file really exists one level above the script directory, so the relative name fails
    // because it leaves the directory, not because the target is absent.
    std::ofstream(root / "secret.lua") << "leaked = true";
    std::filesystem::create_directories(root / "Lua");
    for (const char* name : {"Missing.lua.txt", "../secret.lua", "/etc/passwd"})
        EXPECT_NE(ErrorOf([&] { host->DoFile(name); }).find("cannot open"), std::string::npos) << name;
    EXPECT_NE(ErrorOf([&] { host->DoString("require('nowhere')"); }).find("module 'nowhere' not found"),
              std::string::npos);
    // Had the outside file been run, this global would be true.
    EXPECT_TRUE(IsNil(Eval("leaked")));
}

TEST_F(LuaManagerTest, FunctionsAreCalledByDottedPathWithTheirResults) {
    host->DoString("GlobalFunc = { Add = function(a, b) return a + b, 'sum' end }\n"
                   "Derived = setmetatable({}, { __index = GlobalFunc })");
    LuaResults results = host->CallFunction("GlobalFunc.Add", 2, 3);
    ASSERT_EQ(results.size(), 2u);
    // Lua numbers come back as double, even for a sum of whole numbers such as 2 + 3.
    EXPECT_EQ(std::get<double>(results[0]), 5.0);
    EXPECT_EQ(std::get<std::string>(results[1]), "sum");
    EXPECT_EQ(host->CallMethod<double>("GlobalFunc", "Add", 1, 1), 2.0);
    EXPECT_EQ((host->CallFunction<std::tuple<int, std::string>>("GlobalFunc.Add", 1, 1)),
              std::make_tuple(2, "sum"));
    EXPECT_EQ(std::get<double>(host->CallMethod("Derived", "Add", 1, 2).front()), 3.0); // through __index
    EXPECT_TRUE(host->GetFunction("GlobalFunc.Add"));
    // A missing function, or a missing table on the way to it, gives an empty handle here, whereas
    // calling such a path raises an error.
    EXPECT_FALSE(host->GetFunction("GlobalFunc.Missing"));
    EXPECT_FALSE(host->GetFunction("Nowhere.Add"));
}

TEST_F(LuaManagerTest, PathsOfAnyDepthFindTheFunctionAndLeaveTheCallersStackAlone) {
    host->DoString(
        "function Id(x) return x end\n"
        "A = { B = { C = { D = { E = { F = { G = { H = { I = { Id = Id } } } } } } } } }\n"
        "M = { N = { Id = Id } }\n"
        "Text = 'not a table'\n"
        "Lazy = setmetatable({}, { __index = function(_, k) return k == 'Id' and Id or nil end })");
    // The cases split similar paths at different points between the two arguments: "M.N" with "Id"
    // and "M" with "N.Id" must reach the same function. The longest path has ten names, and "Lazy"
    // finds its function only through a metamethod.
    struct Case {
        const char* table;
        const char* function;
        bool found;
    } cases[] = {
        {"Id", "", true},
        {"M.N", "Id", true},
        {"M", "N.Id", true},
        {"A.B.C", "D.E.F.G.H.I.Id", true}, // deeper than the plain walk goes
        {"A.B.C.D", "E.F.G.H.I.Id", true},
        {"A.B.C.D.E.F.G.H.I", "Id", true},
        {"Lazy", "Id", true},
        {"A.B.Missing", "Id", false},
        {"Text", "Id", false},
    };
    lua_State* L = host->state();
    lua_pushliteral(L, "caller's own value"); // as when a bound function calls back into the scripts
    for (const Case& c : cases) {
        if (c.found) {
            EXPECT_EQ(host->CallMethod<double>(c.table, c.function, 7), 7.0) << c.table << "." << c.function;
            EXPECT_EQ(std::get<double>(host->CallMethod(c.table, c.function, 8).at(0)), 8.0) << c.table;
        } else {
            // A path that breaks off, or that runs into a string instead of a table, must end as a
            // script error.
            EXPECT_NE(ErrorOf([&] { host->CallMethod(c.table, c.function); }).find("attempt to call"),
                      std::string::npos)
                << c.table;
        }
        // Only the caller's string may remain, after failed calls too. One value too many or too
        // few would shift the stack of an outer bound function, and would spoil every later case
        // here.
        ASSERT_EQ(lua_gettop(L), 1) << c.table;
    }
    EXPECT_STREQ(lua_tostring(L, 1), "caller's own value");
    lua_pop(L, 1);
}

// Calls by name remember the names they looked up: a caller's buffer that now holds another
// name, a name too long to remember, a fresh state after a restart, an error in between and a call
// from deep inside a bound function all reach the function the name says now, with every result.
LuaManager* g_nestedHost = nullptr;

// Calls M.Add(x, 1) from inside a bound function whose stack is already crowded. A Lua C function
// is a plain function pointer and cannot capture, so the host comes from the global.
int CallBackFromDeepStack(lua_State* L) {
    // Lua guarantees a C function only 20 free slots, so room for 40 pushes must be requested.
    lua_checkstack(L, 40);
    for (int i = 0; i < 40; ++i)
        lua_pushinteger(L, i);
    // The fillers were pushed above the argument, so it is still at index 1.
    const double sum = g_nestedHost->CallMethod<double>("M", "Add", lua_tonumber(L, 1), 1);
    // The sum is already a C++ double, so emptying the stack loses nothing.
    lua_settop(L, 0);
    lua_pushnumber(L, sum);
    return 1;
}

TEST_F(LuaManagerTest, NamesAreLookedUpAgainWhenTheirTextOrTheStateChanges) {
    const std::string longName(60, 'x');
    content["Main.lua.txt"] = "M = { Add = function(a, b) return a + b end, Sub = function(a, b) return a - b end,\n"
                              "      Many = function() return 1, 'two', true, nil, {}, 6 end,\n"
                              "      Boom = function() error('boom') end, " + longName + " = function() return 9 end }";
    // The first pass adds, 5 + 3 = 8. Its last line appends a new M.Add to the script, so the
    // state opened by the second pass multiplies, 5 * 3 = 15. A function remembered from the first
    // state would give the wrong answer.
    for (int start = 0; start < 2; ++start) {
        host->Restart("Main.lua.txt", "");
        const bool added = start == 0; // the second state multiplies
        std::string name = "Add";
        EXPECT_EQ(host->CallMethod<double>("M", name, 5, 3), added ? 8.0 : 15.0);
        // The replacement has the same length, so the string keeps its storage. A lookup that
        // compared addresses rather than text would still run Add and give 8 or 15 instead of 2.
        name.replace(0, 3, "Sub"); // the same buffer, another name
        EXPECT_EQ(host->CallMethod<double>("M", name, 5, 3), 2.0);
        EXPECT_EQ(host->CallMethod<double>("M", longName), 9.0);
        // The repeated call shows that a name too long to remember works the second time as well.
        EXPECT_EQ(host->CallMethod<double>("M", longName), 9.0);
        EXPECT_NE(ErrorOf([&] { host->CallMethod("M", "Boom"); }).find("boom"), std::string::npos);

        LuaResults many = host->CallMethod("M", "Many");
        ASSERT_EQ(many.size(), 6u); // more than are kept inline
        // Copy and move are both tried on a list that has outgrown its inline storage; the source
        // of the move is not read again.
        LuaResults copy = many;
        LuaResults moved = std::move(many);
        for (const LuaResults* results : {&copy, &moved}) {
            EXPECT_EQ(std::get<double>(results->at(0)), 1.0);
            EXPECT_EQ(std::get<std::string>((*results)[1]), "two");
            EXPECT_TRUE(std::get<bool>((*results)[2]));
            // A nil between other results keeps its place, so the values after it do not shift.
            EXPECT_TRUE(IsNil((*results)[3]));
            EXPECT_TRUE(std::holds_alternative<lua::LuaTable>((*results)[4]));
            EXPECT_EQ(std::get<double>(results->back()), 6.0);
        }
        // Assignment must shrink the target from six values to one, so that index 1 is then out of
        // range.
        copy = host->CallMethod("M", "Add", 2, 2); // a short list over a long one
        ASSERT_EQ(copy.size(), 1u);
        EXPECT_EQ(std::get<double>(copy.front()), 4.0);
        EXPECT_THROW(copy.at(1), std::out_of_range);
        // The two lists start with one and six values and end with four and nine. Pushing front()
        // passes a reference into the list's own storage, so growth must not invalidate the
        // argument before it has been copied.
        for (LuaResults* results : {&copy, &moved}) { // growing past the inline values, and on the heap
            results->push_back(results->front());
            results->push_back(LuaValue(std::string("x")));
            results->push_back(results->front());
            EXPECT_EQ(std::get<double>(results->back()), std::get<double>(results->front()));
        }
        EXPECT_EQ(copy.size(), 4u);

        g_nestedHost = host;
        // Registered on each pass, because a restart opens a state without it.
        lua_register(host->state(), "Deep", &CallBackFromDeepStack);
        host->DoString("function Outer(x) return Deep(x) end");
        // Outer(41) reaches M.Add(41, 1) through the bound function: 42 when it adds, 41 when it
        // multiplies.
        EXPECT_EQ(host->CallFunction<double>("Outer", 41), added ? 42.0 : 41.0);
        // The stack is back to empty despite the error and the nested call.
        EXPECT_EQ(lua_gettop(host->state()), 0);
        content["Main.lua.txt"] += "\nM.Add = function(a, b) return a * b end";
    }
}

TEST_F(LuaManagerTest, ScriptErrorsCarryTheirTracebackAndSafeCallLogsThemAsLuaExceptions) {
    content["Bad.lua.txt"] = "local x = 1\nerror('bad file')";
    std::string error = ErrorOf([&] { host->DoFile("Bad.lua.txt"); });
    // The chunk is reported as Bad.lua, without the .txt ending, and the error call sits on the
    // second line of the text.
    EXPECT_TRUE(error.starts_with("Bad.lua:2: bad file\nstack traceback:\n")) << error;

    host->DoString("function Boom() error('boom') end");
    EXPECT_NE(ErrorOf([&] { host->CallFunction("Boom"); }).find("boom\nstack traceback:\n"),
              std::string::npos);
    EXPECT_NE(ErrorOf([&] { host->CallFunction("Absent"); }).find("attempt to call 'Absent' (a nil value)"),
              std::string::npos);

    // Cleared so that the count below covers only what SafeCall logs.
    log.Clear();
    EXPECT_FALSE(host->SafeCall("Boom"));
    auto texts = log.texts(LogType::Exception);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_TRUE(texts[0].starts_with("LuaException: DoString:1: boom\nstack traceback:\n")) << texts[0];
    // A path that leads nowhere also yields false rather than an exception.
    EXPECT_FALSE(host->SafeCall("GlobalThatIs.Absent"));
}

TEST_F(LuaManagerTest, FirstStartRunsMainLaterStartsRestartOnlyAfterNewContent) {
    content["Main.lua.txt"] = "calls = ''\n"
                              "function Main() calls = calls .. 'Main;' end\n"
                              "function UpdateAllToRestart() calls = calls .. 'Restart;' end";
    // The first start runs the file, reports a stage before and after it, and calls Main.
    EXPECT_TRUE(host->InitStart(false, startup));
    EXPECT_EQ(stages, (std::vector<std::string>{"Lua.DoFile main before", "Lua.DoFile main after"}));
    EXPECT_NE(host->gameObject()->GetComponent<LuaLooper>(), nullptr);

    // With the host started and no new content, nothing is called.
    EXPECT_TRUE(host->InitStart(false, startup));
    EXPECT_EQ(EvalAs<std::string>("calls"), "Main;");
    // New content on a started host calls the restart function and returns false. The main file is
    // not run again, so calls keeps its earlier text and no further stages are reported.
    EXPECT_FALSE(host->InitStart(true, startup));
    EXPECT_EQ(EvalAs<std::string>("calls"), "Main;Restart;");
    EXPECT_EQ(stages.size(), 2u);
}

TEST_F(LuaManagerTest, FailingMainIsLoggedAndTheHostStillStarts) {
    content["Main.lua.txt"] = "function Main() error('no login screen') end";
    EXPECT_TRUE(host->InitStart(false, startup));
    EXPECT_TRUE(
        log.Contains("LuaException: Main.lua:1: no login screen\nstack traceback:", LogType::Exception));
    // An error in Main does not hold back the started flag.
    EXPECT_TRUE(host->started());
}

TEST_F(LuaManagerTest, RestartOpensAFreshStateAndRunsTheOptionalRestartGlobal) {
    int binds = 0;
    // The fixture's host opened its first state before this binder was set, so the single bind
    // counted below comes from the restart.
    LuaManager::SetBinder([&](lua_State* L) {
        ++binds;
        lua_pushboolean(L, 1);
        lua_setglobal(L, "bound");
    });
    content["Main.lua.txt"] = "restarted = 0\nfunction restart() restarted = restarted + 1 end";
    // Lives only in the old state; reading nil after the restart proves that a new one was opened.
    host->DoString("leftover = 1");
    host->Restart("Main.lua.txt", "restart");
    EXPECT_TRUE(IsNil(Eval("leftover")));
    EXPECT_EQ(EvalAs<double>("restarted"), 1.0);
    EXPECT_TRUE(EvalAs<bool>("bound"));
    EXPECT_EQ(binds, 1);

    content["Main.lua.txt"] = "plain = true";
    host->Restart("Main.lua.txt", "restart"); // no restart global: nothing to call
    EXPECT_TRUE(EvalAs<bool>("plain"));
    // The binder is held statically and refers to the local counter, so it must be cleared before
    // the test returns.
    LuaManager::SetBinder({});
}

// After Close the state is null, and each call falls back to a neutral result: no exception, an
// empty list, an empty handle or false.
TEST_F(LuaManagerTest, ClosedHostDoesNothing) {
    host->DoString("function F() return 1 end");
    host->Close();
    EXPECT_EQ(host->state(), nullptr);
    EXPECT_NO_THROW(host->DoString("error('not run')"));
    EXPECT_TRUE(host->CallFunction("F").empty());
    EXPECT_FALSE(host->GetFunction("F"));
    EXPECT_FALSE(host->SafeCall("F"));
    host->LuaGC();
}

TEST_F(LuaManagerTest, GarbageCollectionFreesUnreferencedTables) {
    // Builds a hundred thousand small tables and drops the only reference to them. Requiring less
    // than half the memory afterwards leaves room for what the state itself keeps.
    host->DoString("junk = {} for i = 1, 100000 do junk[i] = { i } end junk = nil");
    const size_t before = host->luaState()->MemoryBytes();
    host->LuaGC();
    EXPECT_LT(host->luaState()->MemoryBytes(), before / 2);
}

TEST_F(LuaManagerTest, BeatsCallHandlersEachFrameWithTheFrameTimes) {
    content["Main.lua.txt"] = "function Main() end";
    host->InitStart(false, startup);
    // The order of registration matters. The first handler runs before late, so its removal takes
    // effect within the same firing, and the counter comes after the handler that raises, so its
    // count shows that an error does not stop the rest.
    host->DoString(R"(
        seen = ''
        local counter = { n = 0 }
        function counter:Tick(dt) self.n = self.n + 1 end
        local late
        local function first(dt, udt)
            seen = seen .. string.format('first %.2f %.2f;', dt, udt)
            UpdateBeat:Remove(late)                  -- removed while firing: not called
            UpdateBeat:Add(function() seen = seen .. 'added;' end)  -- called from the next frame
        end
        late = function() seen = seen .. 'late;' end
        UpdateBeat:Add(first)
        UpdateBeat:Add(function() error('handler broke') end)
        UpdateBeat:Add(late)
        UpdateBeat:Add(counter.Tick, counter)
        LateUpdateBeat:Add(function() seen = seen .. 'lateUpdate;' end)
        kxCounter = counter
    )");
    log.Clear();
    // One frame of 0.25 s gives 0.25 for both time arguments.
    Frame(0.25);
    EXPECT_EQ(EvalAs<std::string>("seen"), "first 0.25 0.25;lateUpdate;");
    EXPECT_EQ(EvalAs<double>("kxCounter.n"), 1.0);
    EXPECT_TRUE(log.Contains("LuaException: DoString:", LogType::Exception));
    EXPECT_TRUE(log.Contains("handler broke\nstack traceback:", LogType::Exception));

    // Entry 1 is still the first handler. Without it no further "added" handler is registered, so
    // the one from the previous frame runs once. The broken handler stays and raises again, which
    // leaves seen unchanged.
    host->DoString("UpdateBeat:Remove(UpdateBeat.handlers[1].fn) seen = ''");
    Frame(0.25);
    EXPECT_EQ(EvalAs<std::string>("seen"), "added;lateUpdate;");
}

TEST_F(LuaManagerTest, ScriptsReachManagersAndCommandsThroughTheFacade) {
    // The name property is that of the game object carrying the manager, not the name it was
    // looked up by.
    EXPECT_EQ(EvalAs<std::string>("AppFacade.GetManager('LuaManager').name"), "GameManager");
    EXPECT_TRUE(IsNil(Eval("AppFacade.GetManager('Nobody')")));

    host->DoString("seen = ''\n"
                   "AppFacade.RegisterCommand('Once', function(name, body, type)\n"
                   "  seen = seen .. name .. ':' .. tostring(body) .. ':' .. type .. ';'\n"
                   "  AppFacade.RemoveCommand(name)\n"
                   "end)");
    EXPECT_TRUE(AppFacade::Instance().HasCommand("Once"));
    EXPECT_TRUE(EvalAs<bool>("AppFacade.SendMessageCommand('Once', 5, 'num')"));
    // The handler removed itself during the first send, so this one finds nothing.
    EXPECT_FALSE(EvalAs<bool>("AppFacade.SendMessageCommand('Once')"));
    EXPECT_FALSE(EvalAs<bool>("AppFacade.HasCommand('Once')"));

    AppFacade::Instance().RegisterCommand("FromShell", [](const Message& m) {
        // A body sent from Lua arrives as a LuaValue inside the any, so it is unwrapped twice.
        EXPECT_EQ(std::get<std::string>(std::any_cast<LuaValue>(m.body)), "hi");
    });
    EXPECT_TRUE(EvalAs<bool>("AppFacade.SendMessageCommand('FromShell', 'hi')"));
    host->DoString("AppFacade.RegisterCommand('Text', function(name, body) seen = seen .. body end)");
    // In the other direction a plain std::string body reaches the script as a Lua string, ready to
    // concatenate.
    AppFacade::Instance().SendMessageCommand("Text", std::string("shell text"), "t");
    EXPECT_EQ(EvalAs<std::string>("seen"), "Once:5:num;shell text");
}

} // namespace
} // namespace kx::framework
