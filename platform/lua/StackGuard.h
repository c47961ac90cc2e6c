#pragma once

#include "platform/lua/LuaApi.h"

#include <exception>

namespace kx::lua {

// Checks, in debug builds, that a scope leaves the Lua stack as it found it (plus `delta` values).
// A scope left by an exception is not checked: whoever catches it restores the stack.
class StackGuard {
public:
    explicit StackGuard(lua_State* L, int delta = 0)
        : L_(L), expected_(lua_gettop(L) + delta), exceptions_(std::uncaught_exceptions()) {}
    StackGuard(const StackGuard&) = delete;
    StackGuard& operator=(const StackGuard&) = delete;
    ~StackGuard() {
#ifndef NDEBUG
        if (!Balanced() && std::uncaught_exceptions() == exceptions_) Fail();
#endif
    }

    bool Balanced() const {
        return lua_gettop(L_) == expected_;
    }

private:
    [[noreturn]] void Fail() const;

    lua_State* L_;
    int expected_;
    int exceptions_;
};

// Puts the stack back to its height at construction, however the scope is left.
class StackRestore {
public:
    explicit StackRestore(lua_State* L) : StackRestore(L, lua_gettop(L)) {}
    StackRestore(lua_State* L, int top) : L_(L), top_(top) {}
    StackRestore(const StackRestore&) = delete;
    StackRestore& operator=(const StackRestore&) = delete;
    ~StackRestore() { lua_settop(L_, top_); }

    int Top() const { return top_; }

private:
    lua_State* L_;
    int top_;
};

// Puts the stack back to its height at construction when the scope is left by an exception; a scope
// left normally keeps what it pushed.
class StackRollback {
public:
    explicit StackRollback(lua_State* L) : L_(L), top_(lua_gettop(L)), exceptions_(std::uncaught_exceptions()) {}
    StackRollback(const StackRollback&) = delete;
    StackRollback& operator=(const StackRollback&) = delete;
    ~StackRollback() {
        if (std::uncaught_exceptions() > exceptions_) lua_settop(L_, top_);
    }

private:
    lua_State* L_;
    int top_;
    int exceptions_;
};

} // namespace kx::lua

#define KX_LUA_CONCAT_INNER(a, b) a##b
#define KX_LUA_CONCAT(a, b) KX_LUA_CONCAT_INNER(a, b)
// Guards the rest of the enclosing scope: KX_LUA_STACK_GUARD(L) or KX_LUA_STACK_GUARD(L, 1).
#define KX_LUA_STACK_GUARD(...) ::kx::lua::StackGuard KX_LUA_CONCAT(kxLuaStackGuard, __LINE__)(__VA_ARGS__)
