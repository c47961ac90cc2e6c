#include "platform/lua/StateLink.h"

#include <cassert>
#include <iostream>

namespace kx::lua {

namespace {
char linkKey;
} // namespace

StateLink::StateLink(lua_State* L) : L_(L), owner_(std::this_thread::get_id()) {
    lua_pushlightuserdata(L, &linkKey);
    lua_pushlightuserdata(L, this);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

StateLink* StateLink::Find(lua_State* L) {
    lua_pushlightuserdata(L, &linkKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    auto* link = static_cast<StateLink*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return link;
}

void StateLink::Close() {
    std::lock_guard lock(mutex_);
    L_ = nullptr;
    pending_.clear();
    hasPending_ = false;
}

void StateLink::Unref(int ref) {
    if (std::this_thread::get_id() == owner_) {
        if (L_) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
        return;
    }
    std::lock_guard lock(mutex_);
    if (!L_) return;
    pending_.push_back(ref);
    hasPending_ = true;
}

void StateLink::ReleasePending() {
    std::vector<int> refs;
    {
        std::lock_guard lock(mutex_);
        refs.swap(pending_);
        hasPending_ = false;
    }
    for (int ref : refs)
        luaL_unref(L_, LUA_REGISTRYINDEX, ref);
}

void StateLink::SetErrorHook(ErrorHook hook) {
    hook_ = std::move(hook);
}

void StateLink::ReportError(const std::string& text) const {
    if (hook_) {
        hook_(text);
        return;
    }
    std::cerr << "LuaException: " << text << std::endl;
}

void StateLink::AssertOwnerThread() const {
    assert(std::this_thread::get_id() == owner_ && "a Lua state is used only on the thread that opened it");
}

} // namespace kx::lua
