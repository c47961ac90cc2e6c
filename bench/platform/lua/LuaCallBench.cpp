// Calls across the Lua boundary through the toolkit, side by side with the same calls written by
// hand against the raw C API.

#include "platform/lua/Lua.h"

#include <benchmark/benchmark.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

using namespace kx;

constexpr int kCallsPerLoop = 1000;

struct Calc {
    double Add(double a, double b) const { return a + b + bias; }
    double bias = 0;
};

// Message handler for lua_pcall: it gets the error at index 1 and returns one value, the message
// with a stack trace, which takes the error's place. Level 1 starts the trace at the function that
// raised the error and leaves out the handler itself.
int Traceback(lua_State* L) {
    luaL_traceback(L, L, lua_tostring(L, 1), 1);
    return 1;
}

// State with the script under test; `jit` off runs the interpreter only.
void Prepare(lua::LuaState& lua, bool jit) {
    // Both directions use this one script: add is called from C++, while loop calls back into C++
    // n times. With n = 1000 and a zero bias, loop returns 500,500 + 1,000 = 501,500.
    lua.DoString(R"(
        function add(a, b) return a + b end
        function loop(calc, n)
            local sum = 0
            for i = 1, n do sum = sum + calc:Add(i, 1) end
            return sum
        end
    )");
    // Without arguments jit.off() switches the compiler off for the whole state, so it also covers
    // the functions defined just above.
    if (!jit) lua.DoString("jit.off()");
}

// (a) C++ → Lua.

void CallThroughHandle(benchmark::State& state) {
    lua::LuaState lua;
    Prepare(lua, state.range(0));
    // The name is resolved once, before timing, so the loop pays only for the call through the
    // handle.
    const lua::LuaFunction add = lua.GetFunction("add");
    double x = 0;
    // Each result is the next argument, so every call depends on the one before it. After n
    // iterations x equals n.
    for (auto _ : state)
        x = add.Call<double>(x, 1.0);
    benchmark::DoNotOptimize(x);
}

void CallThroughPath(benchmark::State& state) {
    lua::LuaState lua;
    Prepare(lua, state.range(0));
    double x = 0;
    for (auto _ : state)
        x = lua.Call<double>("add", x, 1.0);
    benchmark::DoNotOptimize(x);
}

// By hand, the function kept in the registry (what a handle does).
void CallByHandFromRegistry(benchmark::State& state) {
    lua::LuaState lua;
    Prepare(lua, state.range(0));
    lua_State* L = lua.Raw();
    lua_pushcfunction(L, &Traceback);
    // luaL_ref pops the value and returns an integer key for it in the registry. The keys are
    // never released here, since the registry goes away with the state at the end of the function.
    const int handler = luaL_ref(L, LUA_REGISTRYINDEX);
    lua_getglobal(L, "add");
    const int function = luaL_ref(L, LUA_REGISTRYINDEX);
    double x = 0;
    for (auto _ : state) {
        // The handler goes in first because lua_pcall needs it below the function. With both
        // arguments pushed, the stack from the top is 1.0 at -1, x at -2, the function at -3 and
        // the handler at -4.
        lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
        lua_rawgeti(L, LUA_REGISTRYINDEX, function);
        lua_pushnumber(L, x);
        lua_pushnumber(L, 1.0);
        // The call removes the function and its arguments and leaves exactly one value, the result
        // or the error message, so the pop below is right in both cases.
        if (lua_pcall(L, 2, 1, -4) != 0) state.SkipWithError(lua_tostring(L, -1));
        x = lua_tonumber(L, -1);
        // Removes the result and the handler. Popping only the result would let the stack grow by
        // one slot per iteration.
        lua_pop(L, 2);
    }
    benchmark::DoNotOptimize(x);
}

// By hand, the function looked up by name on every call (what the path helper does).
void CallByHandFromGlobals(benchmark::State& state) {
    lua::LuaState lua;
    Prepare(lua, state.range(0));
    lua_State* L = lua.Raw();
    lua_pushcfunction(L, &Traceback);
    const int handler = luaL_ref(L, LUA_REGISTRYINDEX);
    double x = 0;
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
        // Takes the place of the registry read in the benchmark above; the stack layout is the
        // same, so the handler is again at -4.
        lua_getglobal(L, "add");
        lua_pushnumber(L, x);
        lua_pushnumber(L, 1.0);
        if (lua_pcall(L, 2, 1, -4) != 0) state.SkipWithError(lua_tostring(L, -1));
        x = lua_tonumber(L, -1);
        lua_pop(L, 2);
    }
    benchmark::DoNotOptimize(x);
}

// By hand, with the lookup the path helper makes: a raw read, so that no metamethod can raise an
// error outside the protected call (lua_getglobal would run a strict-globals __index unprotected).
void CallByHandFromGlobalsRaw(benchmark::State& state) {
    lua::LuaState lua;
    Prepare(lua, state.range(0));
    lua_State* L = lua.Raw();
    lua_pushcfunction(L, &Traceback);
    const int handler = luaL_ref(L, LUA_REGISTRYINDEX);
    const std::string_view name = "add";
    double x = 0;
    for (auto _ : state) {
        lua_rawgeti(L, LUA_REGISTRYINDEX, handler);
        lua_pushlstring(L, name.data(), name.size());
        // Replaces the key on the stack with the value found, so the depth matches that of
        // lua_getglobal and -4 still points at the handler.
        lua_rawget(L, LUA_GLOBALSINDEX);
        // A raw read gives nil for a missing name, so the type is tested before the call. This
        // test is part of the measured cost.
        if (lua_type(L, -1) != LUA_TFUNCTION) state.SkipWithError("add is not a function");
        lua_pushnumber(L, x);
        lua_pushnumber(L, 1.0);
        if (lua_pcall(L, 2, 1, -4) != 0) state.SkipWithError(lua_tostring(L, -1));
        x = lua_tonumber(L, -1);
        lua_pop(L, 2);
    }
    benchmark::DoNotOptimize(x);
}

// (b) Lua → C++: calc:Add(i, 1) in a Lua loop.

void RunLoop(benchmark::State& state, lua::LuaState& lua) {
    const lua::LuaFunction loop = lua.GetFunction("loop");
    lua_State* L = lua.Raw();
    for (auto _ : state) {
        loop.Push(L);
        // Looked up once per iteration, so its cost is spread over the 1,000 method calls inside
        // the Lua loop.
        lua_getglobal(L, "calc");
        lua_pushinteger(L, kCallsPerLoop);
        // No message handler is pushed here, so a single value remains after the call and one pop
        // restores the stack.
        if (lua_pcall(L, 2, 1, 0) != 0) state.SkipWithError(lua_tostring(L, -1));
        benchmark::DoNotOptimize(lua_tonumber(L, -1));
        lua_pop(L, 1);
    }
    // An item is one calc:Add call, which makes the reported rate comparable with single calls.
    state.SetItemsProcessed(state.iterations() * kCallsPerLoop);
}

void BoundMethod(benchmark::State& state) {
    lua::LuaState lua;
    Prepare(lua, state.range(0));
    lua::ClassBuilder<Calc>(lua.Raw(), "Calc").Method("Add", &Calc::Add);
    lua.SetGlobal("calc", std::make_shared<Calc>());
    RunLoop(state, lua);
}

int HandAdd(lua_State* L) {
    // The userdata block holds a pointer to a Calc rather than the object, hence the double
    // indirection. luaL_checkudata raises a Lua error unless the block carries the HandCalc
    // metatable, so the cast is reached only for matching blocks.
    const Calc* calc = *static_cast<Calc**>(luaL_checkudata(L, 1, "HandCalc"));
    const double a = luaL_checknumber(L, 2);
    const double b = luaL_checknumber(L, 3);
    lua_pushnumber(L, calc->Add(a, b));
    return 1;
}

void HandWrittenMethod(benchmark::State& state) {
    lua::LuaState lua;
    Prepare(lua, state.range(0));
    lua_State* L = lua.Raw();
    // The object stays owned by this function. It is destroyed before the Lua state, which is
    // harmless because the metatable has no __gc that would touch the pointer when the state
    // closes.
    Calc calc;
    *static_cast<Calc**>(lua_newuserdata(L, sizeof(Calc*))) = &calc;
    // From here the stack holds the userdata, its metatable and then the method table. Each set
    // call below pops the top value into the one under it: Add into the method table, that table
    // into the metatable as __index, and the metatable onto the userdata. lua_setglobal takes the
    // userdata last.
    luaL_newmetatable(L, "HandCalc");
    lua_newtable(L);
    lua_pushcfunction(L, &HandAdd);
    lua_setfield(L, -2, "Add");
    lua_setfield(L, -2, "__index");
    lua_setmetatable(L, -2);
    lua_setglobal(L, "calc");
    RunLoop(state, lua);
}

// (c) Binding: a class's members through the class builder, which also records their Lua types,
// against the same closures stored in the same tables without the record.

struct Shop {
    int Count() const { return 1; }
    double Price(int, const std::string&) const { return 1; }
    bool Buy(Calc&, std::optional<int>) { return true; }
    void SetNames(const std::vector<std::string>&) {}
    void OnSold(std::function<void(const Calc&, int)>) {}
    static std::shared_ptr<Calc> Find(std::string_view) { return nullptr; }
};
// Must match the number of members bound per iteration in both benchmarks below, five methods and
// one static function, as the item rate is computed from it.
constexpr int kMembers = 6;

// PushMethod / PushFunction as they are, without the types.
template <class F, int kFirst>
void AddUnrecorded(lua_State* L, std::string_view name, F f, lua::detail::ClassSlot slot) {
    // The boxed function and then the name become the two upvalues of the closure.
    // lua_pushcclosure pops both, so this order and the count of 2 belong together.
    lua::detail::PushBox(L, std::move(f));
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, &lua::Trampoline<&lua::detail::CallBoxed<F, kFirst>>, 2);
    lua::detail::AddMember(L, lua::ClassOf<Shop>(), slot, name);
}
template <class F> void AddMethodUnrecorded(lua_State* L, std::string_view name, F f) {
    AddUnrecorded<F, 0>(L, name, f, lua::detail::kMethodsSlot);
}

// Runs after timing and looks at the result from the Lua side: Find must be a function, and the
// null shared_ptr it returns must arrive as nil. Without it, a binding that did nothing would look
// very fast.
void CheckBound(benchmark::State& state, lua::LuaState& lua) {
    if (!lua.DoString("assert(type(Shop.Find) == 'function' and Shop.Find('x') == nil)").ok)
        state.SkipWithError("the members were not bound");
    state.SetItemsProcessed(state.iterations() * kMembers);
}

void BindMembers(benchmark::State& state) {
    lua::LuaState lua;
    // Calc is registered outside the loop, since signatures of Shop mention it but only the
    // binding of Shop is to be timed.
    lua::ClassBuilder<Calc>(lua.Raw(), "Calc");
    // All iterations bind the same class into the same state, so the cost of creating a Lua state
    // is not part of the result.
    for (auto _ : state)
        lua::ClassBuilder<Shop>(lua.Raw(), "Shop")
            .Method("Count", &Shop::Count)
            .Method("Price", &Shop::Price)
            .Method("Buy", &Shop::Buy)
            .Method("SetNames", &Shop::SetNames)
            .Method("OnSold", &Shop::OnSold)
            .Static("Find", &Shop::Find);
    CheckBound(state, lua);
}

void BindMembersUnrecorded(benchmark::State& state) {
    lua::LuaState lua;
    lua_State* L = lua.Raw();
    lua::ClassBuilder<Calc>(L, "Calc");
    for (auto _ : state) {
        // A builder without members still registers the class, so this side pays for that step too
        // and the difference between the two benchmarks lies in the members.
        lua::ClassBuilder<Shop>(L, "Shop");
        AddMethodUnrecorded(L, "Count", &Shop::Count);
        AddMethodUnrecorded(L, "Price", &Shop::Price);
        AddMethodUnrecorded(L, "Buy", &Shop::Buy);
        AddMethodUnrecorded(L, "SetNames", &Shop::SetNames);
        AddMethodUnrecorded(L, "OnSold", &Shop::OnSold);
        // Find goes into the class table instead of the method table, because CheckBound calls it
        // as Shop.Find, without an instance.
        AddUnrecorded<decltype(&Shop::Find), 1>(L, "Find", &Shop::Find, lua::detail::kClassTableSlot);
    }
    CheckBound(state, lua);
}

BENCHMARK(BindMembers);
BENCHMARK(BindMembersUnrecorded);

// Argument: 1 with the JIT compiler, 0 interpreter only.
BENCHMARK(CallThroughHandle)->ArgName("jit")->Arg(1)->Arg(0);
// Each toolkit benchmark is registered next to its handwritten counterpart, so the matching rows
// end up together in the report.
BENCHMARK(CallByHandFromRegistry)->ArgName("jit")->Arg(1)->Arg(0);
BENCHMARK(CallThroughPath)->ArgName("jit")->Arg(1)->Arg(0);
BENCHMARK(CallByHandFromGlobals)->ArgName("jit")->Arg(1)->Arg(0);
BENCHMARK(CallByHandFromGlobalsRaw)->ArgName("jit")->Arg(1)->Arg(0);
BENCHMARK(BoundMethod)->ArgName("jit")->Arg(1)->Arg(0);
BENCHMARK(HandWrittenMethod)->ArgName("jit")->Arg(1)->Arg(0);

} // namespace

BENCHMARK_MAIN();
