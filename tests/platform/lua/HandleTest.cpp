/*
 * Checks handles that C++ keeps to Lua functions and tables: calling them, reading and writing
 * through them, and passing them back to Lua. A handle keeps its Lua value alive until it is
 * disposed, its last copy goes or the state closes. After disposal or closing it stays usable as
 * an inert object that gives default values or failed results. The lifetime tests watch a
 * finalizer, which needs a forced collection before its flag can be read.
 */
#include "LuaTestSupport.h"

#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

namespace kx::lua::test {
namespace {

class HandleTest : public LuaTest {
protected:
    void SetUp() override {
        // Calc supplies functions with one result, two results and an error. The proxy is
        // reachable just through the closure that Watched returns, so its finalizer shows that the
        // closure itself was released.
        Run(R"(
            Calc = { add = function(a, b) return a + b end,
                     split = function(s) return s:sub(1, 1), #s end,
                     fail = function() error("calc failed") end }
            -- A function whose only upvalue reports when it is collected.
            function Watched()
                local proxy = newproxy(true)
                getmetatable(proxy).__gc = function() collected = true end
                return function() return proxy end
            end
        )");
    }
    // A handle to a function that nothing else in Lua references.
    LuaFunction WatchedFunction() { return lua.Call<LuaFunction>("Watched"); }
    // Forces a full collection first, since a released function lingers until the collector runs.
    // Comparing with true gives a boolean even while the global is still nil.
    bool Collected() {
        lua.Collect();
        return Eval<bool>("collected == true");
    }
};

TEST_F(HandleTest, FunctionsAreCalledWithTypedResults) {
    const LuaFunction add = lua.GetFunction("Calc.add");
    ASSERT_TRUE(add.IsValid());
    EXPECT_EQ(add.Call<int>(2, 3), 5);
    EXPECT_EQ(add.PCall<double>(0.5, 0.25).value, 0.75);
    // A tuple takes several Lua results in order: "kx" gives its first letter and its length, 2.
    EXPECT_EQ((lua.GetFunction("Calc.split").Call<std::tuple<std::string, int>>("kx")),
              std::make_tuple(std::string("k"), 2));
    EXPECT_EQ(lua.Call<int>("Calc.add", 1, 1), 2);
    EXPECT_FALSE(lua.GetFunction("Calc.missing").IsValid());
    EXPECT_FALSE(lua.GetFunction("Calc").IsValid()); // a table, not a function
}

TEST_F(HandleTest, FailedCallsReportTheErrorWithItsTraceback) {
    const LuaFunction fail = lua.GetFunction("Calc.fail");
    const Result<> result = fail.PCall();
    ASSERT_FALSE(result.ok);
    // A search rather than a prefix test, because error puts the source position before the
    // message.
    EXPECT_NE(result.error.find("calc failed\nstack traceback:\n"), std::string::npos) << result.error;
    EXPECT_THROW(fail.Call(), LuaException);
    EXPECT_EQ(lua.PCall("Calc.nothing").error, "attempt to call 'Calc.nothing' (a nil value)");
    // Going one step past a function finds nothing to index, and the lookup reports nil instead of
    // raising an indexing error.
    EXPECT_EQ(lua.PCall("Calc.add.x").error, "attempt to call 'Calc.add.x' (a nil value)");
}

TEST_F(HandleTest, DisposedHandlesDoNothingAndReleaseTheReference) {
    LuaFunction watched = WatchedFunction();
    // Copies share one reference, so disposing of either invalidates both.
    const LuaFunction copy = watched;
    EXPECT_FALSE(Collected()); // the handle keeps the function alive
    watched.Dispose();
    EXPECT_TRUE(Collected());
    // Both copies must be inert, and disposing of them again must do nothing. Call returns the
    // default 0 here instead of throwing, while PCall reports failure.
    for (LuaFunction handle : {watched, copy}) {
        EXPECT_FALSE(handle.IsValid());
        EXPECT_EQ(handle.Call<int>(), 0);
        EXPECT_FALSE(handle.PCall().ok);
        handle.Dispose();
    }
}

TEST_F(HandleTest, DroppingTheLastCopyReleasesTheReference) {
    {
        const LuaFunction watched = WatchedFunction();
        EXPECT_FALSE(Collected());
    }
    EXPECT_TRUE(Collected());
}

TEST_F(HandleTest, HandlesOutliveTheirStateHarmlessly) {
    // Both handles are taken while the state is open, so they refer to real values when Close
    // pulls the state away from them.
    const LuaFunction add = lua.GetFunction("Calc.add");
    const LuaTable calc = lua.GetTable("Calc");
    lua.Close();
    EXPECT_FALSE(add.IsValid());
    EXPECT_EQ(add.Call<int>(1, 2), 0);
    EXPECT_FALSE(add.PCall(1, 2).ok);
    EXPECT_EQ(calc.Get<int>("x"), 0);
    // There is no table left to write to, so the assignment is silently dropped.
    calc.Set("x", 1);
    EXPECT_FALSE(lua.PCall("Calc.add", 1, 2).ok);
    EXPECT_FALSE(lua.DoString("x = 1").ok);
    EXPECT_FALSE(lua.GetFunction("Calc.add").IsValid());
}

TEST_F(HandleTest, TablesAreReadAndWritten) {
    // The unkeyed values 7 and 8 take indexes 1 and 2. Config inherits level through its
    // metatable, while Broken raises on a missing key.
    Run(R"(
        Config = setmetatable({ name = "kx", list = {1, 2, 3}, 7, 8 }, { __index = { level = 3 } })
        Broken = setmetatable({}, { __index = function() error("no way") end })
    )");
    const LuaTable config = lua.GetTable("Config");
    EXPECT_EQ(config.Get<std::string>("name"), "kx");
    EXPECT_EQ(config.Get<int>("level"), 3); // through the metatable
    EXPECT_EQ(config.Get<int>(2), 8);
    EXPECT_EQ(config.Get<std::vector<int>>("list"), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(config.Get<std::optional<int>>("missing"), std::nullopt);
    EXPECT_EQ(config.TypeOf("list"), LUA_TTABLE);
    // Length counts the array part, 7 and 8, and not the named fields.
    EXPECT_EQ(config.Length(), 2u);
    config.Set("name", "shell");
    // Index 3 follows the last element, so this appends to the array part.
    config.Set(3, true);
    EXPECT_TRUE(Eval<bool>("Config.name == 'shell' and Config[3] == true"));
    // The two failures differ in type: the first value is present but is no number, while the
    // second read fails inside Lua's own metamethod.
    EXPECT_THROW(config.Get<int>("name"), TypeError);
    EXPECT_THROW(lua.GetTable("Broken").Get<int>("x"), LuaException);

    std::map<std::string, std::string> entries;
    config.ForEach([&](const StackValue& key, const StackValue& value) {
        // Numbers are included as they convert to text, so 7 is stored as "7"; other types are
        // recorded by type name.
        const bool text = value.Type() == LUA_TSTRING || value.Type() == LUA_TNUMBER;
        entries[key.As<std::string>()] = text ? value.As<std::string>() : lua_typename(L, value.Type());
    });
    // The inherited level is absent because the walk visits the table's own entries, without the
    // metatable.
    EXPECT_EQ(entries, (std::map<std::string, std::string>{
                           {"1", "7"}, {"2", "8"}, {"3", "boolean"}, {"list", "table"}, {"name", "shell"}}));
}

TEST_F(HandleTest, HandlesTravelBackIntoLua) {
    LuaTable table = lua.NewTable();
    table.Set("n", 4);
    lua.SetGlobal("fromCpp", table);
    lua.SetGlobal("addFn", lua.GetFunction("Calc.add"));
    EXPECT_TRUE(Eval<bool>("fromCpp.n == 4 and addFn(1, 2) == 3"));
    // An empty handle is pushed as nil, so the global is simply unset.
    lua.SetGlobal("nothing", LuaFunction());
    EXPECT_TRUE(Eval<bool>("nothing == nil"));
    LuaState other;
    other.SetGlobal("foreign", table); // a handle of another state reads as nil there
    EXPECT_TRUE(other.DoString("assert(foreign == nil)").ok);
}

TEST_F(HandleTest, LuaFunctionsBecomeCallbacksAndCallbacksBecomeLuaFunctions) {
    // Outlives the call to Store, so the stored callback has to keep the Lua function alive by
    // itself.
    std::function<std::string(const std::string&, int)> stored;
    lua.SetFunction("Store",
                    [&](std::function<std::string(const std::string&, int)> f) { stored = std::move(f); });
    Run("Store(function(s, n) return s:rep(n) end)");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored("ab", 3), "ababab");
    // Nil turns into an empty std::function, which callers can test before calling.
    Run("Store(nil)");
    EXPECT_FALSE(stored);

    lua.SetGlobal("twice", std::function<int(int)>([](int x) { return 2 * x; }));
    EXPECT_EQ(Eval<int>("twice(21)"), 42);
}

TEST_F(HandleTest, ACallbackOfAClosedStateDoesNothing) {
    std::function<int()> stored;
    std::vector<std::string> reported;
    lua.SetErrorHook([&](const std::string& text) { reported.push_back(text); });
    lua.SetFunction("Store", [&](std::function<int()> f) { stored = std::move(f); });
    Run("Store(function() return 9 end)");
    EXPECT_EQ(stored(), 9);
    lua.Close();
    // The callback still tests as callable, but gives the default 0 instead of 9, and the closed
    // state is not reported to the hook.
    EXPECT_EQ(stored(), 0);
    EXPECT_TRUE(reported.empty());
}

} // namespace
} // namespace kx::lua::test
