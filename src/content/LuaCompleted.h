#pragma once

#include "platform/lua/Handles.h"

#include <memory>

namespace kx {

// An item's one-shot `completed` subscribers (a Multicast<T&> field) as the scripts see them.
// Assigning a function replaces every subscriber (nil removes them all); the function is called
// once with the item and let go with its subscriber. Reading gives the function assigned from
// Lua while it still waits, else nil.
template <class T> class LuaCompleted {
public:
    static lua::LuaFunction Get(T& item) {
        const Subscriber* subscriber = item.completed.template Find<Subscriber>();
        return subscriber ? subscriber->function : lua::LuaFunction{};
    }

    static void Set(T& item, lua::LuaFunction function) {
        item.completed.Clear();
        if (function) item.completed.Add(Subscriber{std::move(function)});
    }

private:
    struct Subscriber {
        lua::LuaFunction function;
        template <class U> void operator()(U& done) const {
            // An item that no shared pointer owns reaches the script as nil.
            function.CallOrReport(std::static_pointer_cast<T>(done.weak_from_this().lock()));
        }
    };
};

} // namespace kx
