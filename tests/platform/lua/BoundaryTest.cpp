/*
 * Registers C++ functions that fail in different ways and checks how each failure crosses between
 * C++ and Lua. Going inwards, a C++ exception or raw Lua error becomes an error that pcall can
 * catch; coming out, it becomes a failed Result or a LuaException. Errors in Lua callbacks take a
 * third path, to the error hook. The functions share a destructor counter, and the fixture resets
 * it before installing them, so counts belong to one test.
 */
#include "LuaTestSupport.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace kx::lua::test {
namespace {

// Counts Sentinel destructions across the whole process, so SetUp has to zero it before a test
// compares it with an exact number.
int destroyed = 0;

// A local of this type shows whether the C++ frame was unwound: a jump that skipped destructors
// would leave the counter short.
struct Sentinel {
    ~Sentinel() { ++destroyed; }
};

class BoundaryTest : public LuaTest {
protected:
    void SetUp() override {
        destroyed = 0;
        lua.SetErrorHook([this](const std::string& text) { reported.push_back(text); });
        lua.SetFunction("Fail", [](const std::string& message) {
            Sentinel sentinel;
            throw std::invalid_argument(message);
        });
        lua.SetFunction("FailOddly", [] {
            Sentinel sentinel;
            // An int is not a std::exception and has no what(), so Lua receives a fixed message in
            // its place.
            throw 42;
        });
        // A raw function may raise Lua errors itself; they must pass through the trampoline.
        lua.SetFunction("RaiseLuaError", [](lua_State* L) -> int {
            Sentinel sentinel;
            return luaL_error(L, "raised by %s", "the C API");
        });
        lua.SetFunction("EachCallback", [](const std::vector<int>& values, const std::function<int(int)>& f) {
            int sum = 0;
            // The sum carries on after a failing callback, because f returns a default value
            // instead of throwing.
            for (int value : values)
                sum += f(value);
            return sum;
        });
        // Uses a LuaFunction handle where EachCallback takes a std::function: Call throws when the
        // Lua function fails, so the error travels outwards through this C++ frame.
        lua.SetFunction("CallStrict", [](const LuaFunction& f) { return f.Call<int>(); });
    }

    std::vector<std::string> reported;
};

TEST_F(BoundaryTest, AThrowingFunctionFailsTheLuaPcallAfterItsDestructorsRan) {
    Run(R"(
        local ok, message = pcall(Fail, "no such bundle")
        assert(not ok and message == "no such bundle", message)
        ok, message = pcall(FailOddly)
        assert(not ok and message == "unknown C++ exception", message)
        ok, message = pcall(RaiseLuaError)
        assert(not ok and message == "raised by the C API", message)
    )");
    // Three failing calls with one Sentinel apiece give 3.
    EXPECT_EQ(destroyed, 3);
}

TEST_F(BoundaryTest, AnErrorReachesTheCppCallerWithItsTraceback) {
    Run("function Load(name) Fail('missing ' .. name) end");
    const Result<> result = lua.PCall("Load", "hero");
    ASSERT_FALSE(result.ok);
    // Searching backwards from position 0 can match just at the start, so this is a prefix test
    // that leaves the rest of the traceback free.
    EXPECT_EQ(result.error.rfind("missing hero\nstack traceback:\n", 0), 0u) << result.error;
    // The failing function still shows up as a frame, so the traceback has to be taken before the
    // Lua stack unwinds.
    EXPECT_NE(result.error.find("[C]: in function 'Fail'"), std::string::npos) << result.error;
    // Checked before the second call below, which runs Fail again and raises the counter to 2.
    EXPECT_EQ(destroyed, 1);
    try {
        lua.Call("Load", "hero");
        FAIL() << "Call must throw";
    } catch (const LuaException& e) {
        EXPECT_EQ(std::string(e.what()).rfind("missing hero\nstack traceback:", 0), 0u);
    }
}

TEST_F(BoundaryTest, ErrorsInsideCallbacksGoToTheHookNotIntoCpp) {
    Run(R"(
        total = EachCallback({1, 2, 3}, function(v)
            if v == 2 then error("bad value " .. v) end
            return v * 10
        end)
    )");
    // The sum is 10 for the first value, 0 for the failing one and 30 for the last.
    EXPECT_EQ(Eval<int>("total"), 40); // the failed call gave the default, 0
    ASSERT_EQ(reported.size(), 1u);
    // The message opens with the chunk name, which is derived from the source text as the snippet
    // was run without a name.
    EXPECT_EQ(reported[0].rfind("[string \"", 0), 0u) << reported[0];
    EXPECT_NE(reported[0].find("bad value 2\nstack traceback:\n"), std::string::npos) << reported[0];
}

TEST_F(BoundaryTest, TheDefaultHookWritesToStandardError) {
    // A null hook restores the default reporter. Level 0 in the script's error call keeps a source
    // position out of the expected text.
    lua.SetErrorHook(nullptr);
    testing::internal::CaptureStderr();
    Run("EachCallback({1}, function() error('oops', 0) end)");
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(output.rfind("LuaException: oops\nstack traceback:\n", 0), 0u) << output;
}

TEST_F(BoundaryTest, AScriptErrorInANestedCallBecomesALuaErrorOfTheOuterCall) {
    // The inner failure arrives with its traceback already in the message, as the LuaException
    // text becomes the outer Lua error. The last assertion covers the successful path through the
    // same function.
    Run(R"(
        local ok, message = pcall(CallStrict, function() error("inner", 0) end)
        assert(not ok and message:find("^inner\nstack traceback:"), message)
        assert(CallStrict(function() return 5 end) == 5)
    )");
}

TEST_F(BoundaryTest, AccessorsAndConstructorsThrowCleanlyToo) {
    struct Door {
        explicit Door(bool locked) {
            if (locked) throw std::runtime_error("locked");
        }
        int Knock() const { throw std::logic_error("nobody home"); }
        void Paint(const std::string&) { throw std::logic_error("wet paint"); }
    };
    ClassBuilder<Door>(L, "Door")
        .Constructor<bool>()
        .ReadOnly("knock", &Door::Knock)
        .WriteOnly("colour", &Door::Paint);
    EXPECT_EQ(ErrorOf("Door.New(true)"), "locked");
    EXPECT_EQ(ErrorOf("return Door.New(false).knock"), "nobody home");
    EXPECT_EQ(ErrorOf("Door.New(false).colour = 'red'"), "wet paint");
    // Three failures inside generated class functions must leave no stray values on the stack.
    EXPECT_EQ(lua_gettop(L), 0);
}

} // namespace
} // namespace kx::lua::test
