// One alarm tick with 10,000 alarms pending (none due) against a tick with none, and, before any
// timing, a check that 10,000 alarms due in one tick ring in the order they were added.
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/lua/LuaState.h"
#include "src/services/AlarmClockManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

using kx::AlarmClockItem;
using kx::AlarmClockManager;

// Drives an alarm manager by calling its per-second update directly, so no real time has to pass.
// Tick first proves the ringing order with Lua callbacks, then builds a new manager for the timed
// loop and checks afterwards that no tick or alarm was lost. Each manager starts from an engine
// reset, which keeps the order check's alarms out of the measurement.
constexpr int kAlarms = 10000;

AlarmClockManager* NewManager() {
    kx::engine::Engine::Reset();
    auto* m = kx::engine::GameObject::Create("Alarms")->AddComponent<AlarmClockManager>();
    m->SetStartTime(0);
    return m;
}

bool RingsInOrder() {
    kx::lua::LuaState lua;
    lua.DoString("rang = {} function Ringer(i) return function() rang[#rang + 1] = i end end");
    AlarmClockManager* m = NewManager();
    // Times run from 0.9 down to 0.80001 for i = 9999, so all fall within the first second.
    for (int i = 0; i < kAlarms; ++i) // later alarms earlier in the tick: insertion order rules
        m->AddACTime(
            "k" + std::to_string(i),
            std::make_shared<AlarmClockItem>(0.9 - i * 1e-5, lua.Call<kx::lua::LuaFunction>("Ringer", i)));
    m->UpdatePerSecond();
    // Lua arrays start at 1 and the alarms at 0, so rang[1] must be 0 and rang[10000] must be
    // 9999.
    lua.DoString("function Ordered(n) if #rang ~= n then return false end\n"
                 "for i = 1, n do if rang[i] ~= i - 1 then return false end end return true end");
    const bool ok = lua.Call<bool>("Ordered", kAlarms) && m->ActiveKeys().empty();
    kx::engine::Engine::Reset();
    return ok;
}

void Tick(benchmark::State& state, int pending) {
    if (!RingsInOrder()) {
        state.SkipWithError("alarms of one tick did not ring in the order they were added");
        return;
    }
    AlarmClockManager* m = NewManager();
    // The manager starts at 0 and gains one per update, so times from 1e9 up stay out of reach.
    for (int i = 0; i < pending; ++i)
        m->AddACTime("k" + std::to_string(i), std::make_shared<AlarmClockItem>(1e9 + i));
    const int before = m->GetTime();
    for (auto _ : state)
        m->UpdatePerSecond();
    if (m->GetTime() - before != static_cast<int>(state.iterations()) ||
        m->ActiveKeys().size() != static_cast<size_t>(pending))
        state.SkipWithError("ticks or alarms went missing");
    state.counters["pending"] = pending;
    kx::engine::Engine::Reset();
}

void BM_TickWith10000Pending(benchmark::State& state) {
    Tick(state, kAlarms);
}
void BM_TickEmpty(benchmark::State& state) {
    Tick(state, 0);
}

// Gives the fastest repetition, the one least disturbed by other work; the vector must not be
// empty.
double Min(const std::vector<double>& v) {
    return *std::min_element(v.begin(), v.end());
}

BENCHMARK(BM_TickWith10000Pending)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);
BENCHMARK(BM_TickEmpty)->Unit(benchmark::kMicrosecond)->ComputeStatistics("min", Min);

} // namespace

BENCHMARK_MAIN();
