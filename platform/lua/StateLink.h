#pragma once

#include "platform/lua/LuaApi.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx::lua {

// Receives the text ("<message>\nstack traceback:\n...") of an error raised inside a Lua function
// that C++ called as a callback.
using ErrorHook = std::function<void(const std::string& text)>;

// What a Lua state shares with its handles. Handles keep the link alive, so after the state has
// closed they can still tell, and then do nothing. Lua is single-threaded: everything here except
// Unref runs on the thread that opened the state.
class StateLink : public std::enable_shared_from_this<StateLink> {
public:
    explicit StateLink(lua_State* L);

    // The link of the state that L (the main state or one of its coroutines) belongs to, or null
    // for a state not opened by LuaState.
    static StateLink* Find(lua_State* L);

    // The main thread of the state; null once closed.
    lua_State* State() const { return L_; }
    void Close();

    // Drops a registry reference. Safe from any thread: off the owner thread (a callback dropped
    // by a worker) the reference waits until the owner next enters Lua.
    void Unref(int ref);
    void FlushReleases() {
        if (hasPending_.load(std::memory_order_relaxed)) ReleasePending();
    }

    void SetErrorHook(ErrorHook hook);
    void ReportError(const std::string& text) const;

    // Debug builds: asserts that the caller runs on the thread that opened the state.
    void CheckThread() const {
#ifndef NDEBUG
        AssertOwnerThread();
#endif
    }

    // Helper functions kept in the registry (see LuaState.cpp).
    int tracebackRef = LUA_NOREF;
    int getTableRef = LUA_NOREF;
    int setTableRef = LUA_NOREF;
    int resolveRef = LUA_NOREF;

private:
    void ReleasePending();
    void AssertOwnerThread() const;

    lua_State* L_;
    const std::thread::id owner_;
    ErrorHook hook_;
    std::mutex mutex_;
    std::vector<int> pending_;
    std::atomic<bool> hasPending_{false};
};

} // namespace kx::lua
