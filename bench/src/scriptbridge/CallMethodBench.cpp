// A C++ → Lua call by name through Util::CallMethod, side by side with the same call written by
// hand against the Lua C API (global table, field, protected call with the traceback handler,
// one number back; and, the untyped call's job, every result read by its type).
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/framework/AppFacade.h"
#include "platform/framework/LuaManager.h"
#include "src/scriptbridge/Util.h"

#include <benchmark/benchmark.h>

namespace {

using kx::framework::LuaManager;

LuaManager* Host() {
    static LuaManager* host = [] {
        kx::engine::Debug::SetConsoleEcho(false);
        kx::engine::Engine::Reset();
        auto* manager = kx::framework::AppFacade::Instance().AddManager<LuaManager>();
        manager->DoString("M = { Add = function(a, b) return a + b end }");
        return manager;
    }();
    return host;
}

// Every call adds 1 and 2: the loop did its work when the sum says so.
void CheckSum(benchmark::State& state, double sum) {
    if (sum != 3.0 * static_cast<double>(state.iterations())) state.SkipWithError("a call returned a wrong sum");
}

// What the raw baselines push for one call: the traceback handler, M.Add, and its two arguments.
void PushTracebackAddAndArguments(lua_State* L, int traceback) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, traceback);
    lua_getglobal(L, "M");
    lua_getfield(L, -1, "Add");
    lua_remove(L, -2);
    lua_pushnumber(L, 1);
    lua_pushnumber(L, 2);
}

void BM_RawLuaApi(benchmark::State& state) {
    lua_State* L = Host()->state();
    const int traceback = kx::lua::StateLink::Find(L)->tracebackRef;
    double sum = 0;
    for (auto _ : state) {
        PushTracebackAddAndArguments(L, traceback);
        if (lua_pcall(L, 2, 1, -4) != 0) state.SkipWithError(lua_tostring(L, -1));
        sum += lua_tonumber(L, -1);
        lua_pop(L, 2);
    }
    benchmark::DoNotOptimize(sum);
    CheckSum(state, sum);
}
BENCHMARK(BM_RawLuaApi);

// The job of the untyped call by hand: every result, however many come back, read by its type.
void BM_RawLuaApiEveryResult(benchmark::State& state) {
    lua_State* L = Host()->state();
    const int traceback = kx::lua::StateLink::Find(L)->tracebackRef;
    double sum = 0;
    for (auto _ : state) {
        const int base = lua_gettop(L);
        PushTracebackAddAndArguments(L, traceback);
        if (lua_pcall(L, 2, LUA_MULTRET, base + 1) != 0) state.SkipWithError(lua_tostring(L, -1));
        for (int i = base + 2; i <= lua_gettop(L); ++i)
            if (lua_type(L, i) == LUA_TNUMBER) sum += lua_tonumber(L, i);
        lua_settop(L, base);
    }
    benchmark::DoNotOptimize(sum);
    CheckSum(state, sum);
}
BENCHMARK(BM_RawLuaApiEveryResult);

void BM_UtilCallMethod(benchmark::State& state) {
    Host();
    double sum = 0;
    for (auto _ : state) {
        auto results = kx::Util::CallMethod("M", "Add", 1.0, 2.0); // every result, as an array
        sum += std::get<double>(results->front());
    }
    benchmark::DoNotOptimize(sum);
    CheckSum(state, sum);
}
BENCHMARK(BM_UtilCallMethod);

// The same with the result read as a number, as the hand-written call does.
void BM_UtilCallMethodTyped(benchmark::State& state) {
    Host();
    double sum = 0;
    for (auto _ : state)
        sum += *kx::Util::CallMethod<double>("M", "Add", 1.0, 2.0);
    benchmark::DoNotOptimize(sum);
    CheckSum(state, sum);
}
BENCHMARK(BM_UtilCallMethodTyped);

} // namespace

BENCHMARK_MAIN();
