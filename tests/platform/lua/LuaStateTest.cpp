/*
 * Covers the Lua state itself: running chunks from text, files and bytecode, resolving dotted
 * global names, loading modules, collecting garbage and closing. Failures come back as text in a
 * Result, so many checks compare exact messages, including chunk names and line numbers. Other
 * tests check that operations leave the Lua stack at its former height, whether they succeed or
 * fail. Once the state is closed, calls give errors or defaults instead of reaching Lua.
 */
#include "LuaTestSupport.h"
#include "tests/support/Files.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace kx::lua::test {
namespace {

class LuaStateTest : public LuaTest {};

TEST_F(LuaStateTest, ChunksRunWithTheirNames) {
    Run("answer = 6 * 7");
    EXPECT_EQ(Eval<int>("answer"), 42);
    // A leading "=" makes Lua use the rest of the name as it stands, and "@" below marks a file
    // name. Neither sign appears in messages.
    EXPECT_EQ(lua.DoString("error('stop')", "=boot").error.rfind("boot:1: stop\nstack traceback:\n", 0), 0u);
    // A chunk that fails to compile has not run, so the message has no traceback and can be
    // compared whole.
    EXPECT_EQ(lua.DoString("x = = 1", "@Main.lua.txt").error, "Main.lua.txt:1: unexpected symbol near '='");
    EXPECT_EQ(ErrorOf("error('plain')"), "[string \"error('plain')\"]:1: plain");
}

TEST_F(LuaStateTest, ErrorObjectsThatAreNotStringsAreDescribed) {
    EXPECT_EQ(ErrorOf("error({})"), "(error object is a table value)");
    // A table with __tostring supplies its own message, while the plain table above is described
    // by its type.
    EXPECT_EQ(ErrorOf("error(setmetatable({}, {__tostring = function() return 'custom' end}))"), "custom");
    EXPECT_EQ(ErrorOf("error(404, 0)"), "404");
}

TEST_F(LuaStateTest, FilesAndPrecompiledBuffersRun) {
    const std::filesystem::path dir =
        kx::test::MakeTempDir("kx_lua_state");
    std::filesystem::create_directories(dir);
    const std::string script = (dir / "Main.lua.txt").string();
    // The temporary stream is closed at the end of this statement, so the text is on disk before
    // DoFile opens it. Broken stands on the second line, which the error below must name.
    std::ofstream(script) << "loaded = (loaded or 0) + 1\nfunction Broken() error('in file') end\n";
    ASSERT_TRUE(lua.DoFile(script).ok);
    EXPECT_EQ(Eval<int>("loaded"), 1);
    EXPECT_EQ(lua.PCall("Broken").error.rfind(script + ":2: in file\n", 0), 0u);
    EXPECT_EQ(lua.DoFile((dir / "missing.lua").string()).error,
              "cannot open " + (dir / "missing.lua").string());
    std::filesystem::remove_all(dir);

    // Bytecode is binary and may contain zero bytes, so it travels as a std::string with its
    // length. The dumped function sets a global when run, which proves the buffer was executed.
    const std::string bytecode = Eval<std::string>("string.dump(function() compiled = true end)");
    ASSERT_TRUE(lua.DoBuffer(bytecode, "=compiled").ok);
    EXPECT_TRUE(Eval<bool>("compiled"));
}

TEST_F(LuaStateTest, DottedPathsResolveAndMissingPartsReadAsNil) {
    // Scalar is a number with no fields, and Guarded raises an error on an undeclared key, so path
    // lookup meets both an unindexable value and a failing metamethod.
    Run(R"(
        GlobalFunc = { ui = { ShowWnd = function(name) return "shown " .. name end } }
        Scalar = 5
        Guarded = setmetatable({}, { __index = function(_, k) error("undeclared " .. k) end })
    )");
    EXPECT_EQ(lua.Call<std::string>("GlobalFunc.ui.ShowWnd", "WndBattleMain"), "shown WndBattleMain");
    // The paths fail at the root, below a missing root, in the middle, on a number and inside a
    // metamethod. They must all end in the same result.
    for (const char* path : {"Nope", "Nope.deeper", "GlobalFunc.none.ShowWnd", "Scalar.field", "Guarded.x"}) {
        EXPECT_FALSE(lua.PushGlobal(path)) << path;
        // A failed lookup still pushes one value, nil, so the caller has to pop it just as after a
        // success.
        EXPECT_TRUE(lua_isnil(L, -1));
        lua_pop(L, 1);
    }
}

TEST_F(LuaStateTest, AStrictGlobalTableDoesNotBreakOptionalLookups) {
    // Scripts often make reading an undeclared global an error; optional hooks must survive it.
    Run(R"(setmetatable(_G, { __index = function(_, name) error("variable '" .. name .. "' is not declared", 2) end }))");
    // The lookup must absorb the error from the metatable and report a missing function.
    EXPECT_FALSE(lua.GetFunction("OnLowMemoryWarning").IsValid());
    EXPECT_EQ(lua.PCall("OnApplicationPause", true).error,
              "attempt to call 'OnApplicationPause' (a nil value)");
}

TEST_F(LuaStateTest, RequireAsksTheSearcher) {
    const std::map<std::string, std::string> scripts = {
        {"game.hero", "return { hp = 100 }"},
        {"game.broken", "return {"},
    };
    lua.AddSearcher([&](const std::string& module) -> std::optional<LuaState::Chunk> {
        const auto it = scripts.find(module);
        // An empty result means this searcher does not know the module; require then adds its note
        // to the final error.
        if (it == scripts.end()) return std::nullopt;
        // The chunk name carries the module's path, so a syntax error can name the script it came
        // from.
        return LuaState::Chunk{it->second, "@Lua/" + module + ".lua.txt"};
    });
    EXPECT_EQ(Eval<int>("require('game.hero').hp"), 100);
    // The returned table is compared by identity, so the second require must yield the cached
    // module and not run the script again.
    EXPECT_TRUE(Eval<bool>("require('game.hero') == require('game.hero')"));
    EXPECT_NE(ErrorOf("require('game.none')").find("no chunk 'game.none' from the script searcher"),
              std::string::npos);
    EXPECT_NE(ErrorOf("require('game.broken')")
                  .find("error loading module 'game.broken' from @Lua/game.broken.lua.txt"),
              std::string::npos);
    EXPECT_EQ(Eval<std::string>("type(require('string'))"), "table"); // the built-in searchers still work
}

TEST_F(LuaStateTest, GarbageCollectionFreesMemory) {
    Run("junk = {} for i = 1, 100000 do junk[i] = { i } end");
    // Measured while the 100000 small tables are still reachable. Collecting after they are
    // dropped must bring usage below a quarter of this, a margin that leaves room for what the
    // state itself needs.
    const size_t full = lua.MemoryBytes();
    Run("junk = nil");
    lua.Collect();
    EXPECT_LT(lua.MemoryBytes(), full / 4);
}

TEST_F(LuaStateTest, AFailingFinalizerIsReportedNotFatal) {
    std::vector<std::string> reported;
    lua.SetErrorHook([&](const std::string& text) { reported.push_back(text); });
    // The proxy is unreferenced as soon as the chunk ends, so the next collection runs its
    // finalizer.
    Run("getmetatable(newproxy(true)).__gc = function() error('finalizer failed', 0) end");
    // There is no Lua caller to receive a finalizer's error, so it goes to the hook and Collect
    // returns normally.
    lua.Collect();
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], "finalizer failed");
    EXPECT_EQ(lua_gettop(L), 0);
    Run("still = 'running'");
}

TEST_F(LuaStateTest, EveryOperationLeavesTheStackBalanced) {
    Run("function f(x) return x end t = {}");
    // Successes, runtime and syntax errors, conversion failures and missing names are mixed,
    // because early exits are where a pop is easily missed.
    const std::function<void()> operations[] = {
        [&] { lua.DoString("y = 1"); },
        [&] { lua.DoString("error('x')"); },
        [&] { lua.DoString("syntax error here"); },
        [&] { lua.PCall<int>("f", 1); },
        [&] { lua.PCall<int>("f", "not a number"); },
        [&] { lua.PCall("missing"); },
        [&] { lua.GetFunction("f").Call<int>(2); },
        [&] { lua.GetTable("t").Set("k", 1); },
        [&] { lua.GetTable("t").Get<int>("k"); },
        [&] { EXPECT_THROW(lua.GetTable("t").Get<std::string>("missing"), TypeError); },
        [&] { lua.GetTable("t").ForEach([](const StackValue&, const StackValue&) {}); },
        [&] { lua.Collect(); },
    };
    // A value below the operations reveals one that pops too much, which an empty stack could not
    // show. The height must be 1 after each operation, and the value itself must be intact at the
    // end.
    lua_pushliteral(L, "sentinel");
    for (const auto& operation : operations) {
        operation();
        EXPECT_EQ(lua_gettop(L), 1);
    }
    EXPECT_STREQ(lua_tostring(L, 1), "sentinel");
}

TEST_F(LuaStateTest, TheStackGuardSpotsAnImbalance) {
    {
        // Records the height at construction and compares it with the current one when asked.
        StackGuard balanced(L);
        lua_pushnil(L);
        EXPECT_FALSE(balanced.Balanced());
        lua_pop(L, 1);
        EXPECT_TRUE(balanced.Balanced());
    }
    {
        // The second argument is the number of extra values expected, so this guard is unbalanced
        // until something is pushed.
        StackGuard pushesOne(L, 1);
        EXPECT_FALSE(pushesOne.Balanced());
        lua_pushnil(L);
        EXPECT_TRUE(pushesOne.Balanced());
    }
    // Removes the nil that the second block left on purpose.
    lua_pop(L, 1);
#ifndef NDEBUG
    // The macro's check is tested in debug builds. The death test runs its block in a child
    // process, so the extra nil does not reach this stack.
    EXPECT_DEATH(
        {
            KX_LUA_STACK_GUARD(L);
            lua_pushnil(L);
        },
        "Lua stack unbalanced: expected 0 values, found 1");
#endif
}

TEST_F(LuaStateTest, ClosingTwiceIsHarmlessAndLeavesNothingToRun) {
    lua.Close();
    // A second Close finds nothing left to release. The fixture's L still holds the old pointer
    // afterwards, so the checks below go through lua.
    lua.Close();
    EXPECT_FALSE(lua.IsOpen());
    EXPECT_EQ(lua.Raw(), nullptr);
    EXPECT_EQ(lua.DoString("x = 1").error, "the Lua state is closed");
    // Call gives the default value for a closed state, although it throws for a Lua error in an
    // open one.
    EXPECT_EQ(lua.Call<int>("f"), 0);
    EXPECT_FALSE(lua.PushGlobal("x"));
    lua.Collect();
}

} // namespace
} // namespace kx::lua::test
