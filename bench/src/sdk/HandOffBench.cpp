// A native callback's way from a core thread to the script's handler on the main thread, per
// event, at 100,000 events a batch: the SDK bridge (callback, event, run-loop, account, Lua
// handler) against a bare mutex-guarded queue doing the same hand-off with the same log lines and
// the same Lua call. Both count the handler's calls, so a batch that lost events fails.
//
//   taskset -c 2,3 build/default/bench/src/sdk/sdk_bench --benchmark_repetitions=5
//       --benchmark_enable_random_interleaving=true --benchmark_report_aggregates_only=true
#include "src/sdk/Runloop.h"
#include "src/sdk/SDKCenter.h"
#include "src/sdk/SdkCore.h"
#include "src/sdk/Sdk_lua.h"

#include "platform/engine/Clock.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Engine.h"
#include "platform/lua/Lua.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

constexpr int kEvents = 100000;

struct World {
    World() {
        using namespace kx;
        engine::Debug::SetConsoleEcho(false);
        dir = std::filesystem::temp_directory_path() / ("kx-sdk-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "script.json")
            << R"({"operations": {"CAccountSetCallback": {"callbacks": []}, "CAccountLogout": {"callbacks": [
                   {"name": "DidLogoutFinished", "args": ["$index"], "repeat": )"
            << kEvents << "}]}}}";
        ::setenv("ZUZORUDA_SCRIPT", (dir / "script.json").c_str(), 1);
        ::setenv("ZUZORUDA_DATA_DIR", dir.c_str(), 1);
        sdkcore::SetLibraryPath(KX_ZUZORUDA_LIBRARY);
        engine::Engine::Reset();
        engine::Engine::Instance().SetClock(clock);
        runloop = Runloop::Instance();
        BindSdkLua(lua.Raw());
        auto ok = lua.DoString(R"(
            count = 0
            function handler(from) count = count + 1 end
            SDKCenter.GetAccount().DidLogoutFinishedCallback = handler
        )");
        if (!ok.ok) std::abort();
        handler = lua.GetTable("_G").Get<kx::lua::LuaFunction>("handler");
    }
    ~World() { std::filesystem::remove_all(dir); }
    int Count() { return lua.GetTable("_G").Get<int>("count"); }
    void ResetCount() { lua.GetTable("_G").Set("count", 0); }

    std::filesystem::path dir;
    std::shared_ptr<kx::engine::ManualClock> clock = std::make_shared<kx::engine::ManualClock>();
    kx::Runloop* runloop = nullptr;
    kx::lua::LuaState lua;
    kx::lua::LuaFunction handler;
};

World& TheWorld() {
    static World world;
    return world;
}

void SdkBridge(benchmark::State& state) {
    World& w = TheWorld();
    auto account = kx::SDKCenter::GetInstance()->GetAccount();
    for (auto _ : state) {
        w.ResetCount();
        account->Logout(); // the core fires kEvents logout callbacks from its thread
        // Seldom: each look takes the queue's lock, which the core's thread needs.
        while (w.runloop->queuedCount() < static_cast<std::size_t>(kEvents))
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        w.clock->Advance(0.02);
        kx::engine::Engine::Instance().Tick();
        if (w.Count() != kEvents) state.SkipWithError("events lost");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

// The same hand-off without the bridge: a thread appends under a mutex, the main thread drains
// the queue and calls the same Lua function, both logging the lines the bridge logs.
void BareQueue(benchmark::State& state) {
    using kx::engine::Debug;
    World& w = TheWorld();
    std::mutex mutex;
    std::deque<int> queue;
    for (auto _ : state) {
        w.ResetCount();
        std::thread producer([&] {
            for (int i = 0; i < kEvents; ++i) {
                Debug::Log("===-PELK.Account.cs CAccountDidLogoutFinished from=" + std::to_string(i));
                Debug::Log("===-PELK.SDKSyncEvent.cs Post logoutFrom = " + std::to_string(i) + " eventType = 12");
                std::lock_guard lock(mutex);
                queue.push_back(i);
            }
        });
        producer.join();
        for (;;) {
            int from;
            {
                std::lock_guard lock(mutex);
                if (queue.empty()) break;
                from = queue.front();
                queue.pop_front();
            }
            const std::string f = std::to_string(from);
            Debug::Log("===-PELK.SDKSyncEvent.cs Operate()");
            Debug::Log("===-PELK.SDKSyncEvent.cs Operate-> Account.Operate logoutFrom = " + f + " eventType = 12");
            Debug::Log("===-PELK.Account.cs Operate logoutFrom=" + f + " eventType=12");
            Debug::Log("===-PELK.Account.cs Operate account.DidLogoutFinishedCallback logoutFrom=" + f + " eventType=12");
            w.handler.Call<void>(from);
        }
        if (w.Count() != kEvents) state.SkipWithError("events lost");
    }
    state.SetItemsProcessed(state.iterations() * kEvents);
}

BENCHMARK(SdkBridge)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);
BENCHMARK(BareQueue)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(0.5);

} // namespace

BENCHMARK_MAIN();
