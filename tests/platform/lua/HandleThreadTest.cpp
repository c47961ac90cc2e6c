/*
 * Drops the last copies of Lua callbacks on worker threads and checks that their references are
 * released later, on the thread that owns the state. A Lua finalizer counts the released
 * functions, and is read after the workers have been joined and a collection forced. The second
 * test closes the state before the drop.
 */
#include "LuaTestSupport.h"

#include <functional>
#include <thread>
#include <vector>

namespace kx::lua::test {
namespace {

class HandleThreadTest : public LuaTest {
protected:
    void SetUp() override {
        Run(R"(
            collected = 0
            function Watched()
                local proxy = newproxy(true)
                getmetatable(proxy).__gc = function() collected = collected + 1 end
                return function() return proxy end
            end
        )");
    }
    int Collected() {
        lua.Collect();
        return Eval<int>("collected");
    }
};

TEST_F(HandleThreadTest, CallbacksDroppedOnWorkersAreReleasedOnTheLuaThread) {
    std::vector<std::thread> workers;
    for (int i = 0; i < 4; ++i) {
        // Watched makes a fresh proxy on each pass, so four callbacks mean four separate
        // finalizers.
        std::function<void()> callback = lua.Call<std::function<void()>>("Watched");
        // Several copies of one handle, dropped concurrently.
        workers.emplace_back([first = callback, second = callback]() mutable {
            first = nullptr;
            second = nullptr;
        });
    }
    // Joining first ensures the workers have dropped their copies before the collection below.
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_EQ(Collected(), 4);
}

TEST_F(HandleThreadTest, AHandleDroppedOnAWorkerAfterCloseIsHarmless) {
    std::function<void()> callback = lua.Call<std::function<void()>>("Watched");
    // Closing comes first, so the worker drops a handle whose state is already gone.
    lua.Close();
    std::thread([callback = std::move(callback)]() mutable { callback = nullptr; }).join();
}

} // namespace
} // namespace kx::lua::test
