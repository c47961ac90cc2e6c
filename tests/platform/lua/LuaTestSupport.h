#pragma once

#include "platform/lua/Lua.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

namespace kx::lua::test {

// A real state plus helpers to run snippets of Lua against it.
class LuaTest : public ::testing::Test {
protected:
    void Run(std::string_view code) {
        const Result<> result = lua.DoString(code);
        ASSERT_TRUE(result.ok) << result.error;
    }
    // The message of code that must fail, without its traceback.
    std::string ErrorOf(std::string_view code) {
        const Result<> result = lua.DoString(code);
        EXPECT_FALSE(result.ok) << code;
        return result.error.substr(0, result.error.find("\nstack traceback:"));
    }
    // The value of a Lua expression.
    template <class T> T Eval(const std::string& expression) {
        Run("function kxEval() return " + expression + " end");
        return lua.Call<T>("kxEval");
    }

    LuaState lua;
    lua_State* L = lua.Raw();
};

// A stand-in for the engine's scene objects and their weak handles: an object is alive from its
// construction to its destruction, and a Ref to it reads null afterwards.
class Node {
public:
    explicit Node(std::string name) : name(std::move(name)) { Alive().insert(this); }
    virtual ~Node() { Alive().erase(this); }
    static bool IsAlive(const void* p) { return Alive().count(p) != 0; }

    std::string name;

private:
    static std::set<const void*>& Alive() {
        static std::set<const void*> alive;
        return alive;
    }
};

class Sprite : public Node {
public:
    using Node::Node;
    int frame = 0;
};

template <class T> class Ref {
public:
    Ref() = default;
    explicit Ref(T* object) : object_(object) {}
    T* Get() const { return object_ && Node::IsAlive(object_) ? object_ : nullptr; }

private:
    T* object_ = nullptr;
};

} // namespace kx::lua::test

template <class T> struct kx::lua::WeakHandleTraits<kx::lua::test::Ref<T>> {
    using Element = T;
    static T* Get(const kx::lua::test::Ref<T>& handle) { return handle.Get(); }
    static kx::lua::test::Ref<T> Make(T* object) { return kx::lua::test::Ref<T>(object); }
};
