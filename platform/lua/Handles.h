#pragma once

// Handles that C++ keeps to Lua values (functions, tables), protected calls, and the conversion
// of Lua functions into C++ callbacks. Main-thread only, except that a handle may be destroyed
// on any thread.

#include "platform/lua/Containers.h"
#include "platform/lua/Invoke.h"
#include "platform/lua/StackGuard.h"
#include "platform/lua/StateLink.h"

#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kx::lua {

// The outcome of a protected call: ok, or the error text (message and traceback). `value` holds
// the converted results of a successful call.
template <class R = void> struct Result {
    bool ok = false;
    std::string error;
    R value{};
    explicit operator bool() const { return ok; }
};
template <> struct Result<void> {
    bool ok = false;
    std::string error;
    explicit operator bool() const { return ok; }
};

namespace detail {

// How many results a call asks for and how they are read: one value, none, or a tuple of several.
template <class R> struct Results {
    static constexpr int kCount = 1;
    static R Read(lua_State* L, int first) { return Converter<R>::Get(L, first); }
};
template <> struct Results<void> { static constexpr int kCount = 0; };
template <class... T> struct Results<std::tuple<T...>> {
    static constexpr int kCount = sizeof...(T);
    static std::tuple<T...> Read(lua_State* L, int first) {
        return [&]<std::size_t... I>(std::index_sequence<I...>) {
            return std::tuple<T...>{Converter<T>::Get(L, first + static_cast<int>(I))...};
        }
        (std::index_sequence_for<T...>{});
    }
};

std::string ErrorTextOnTop(lua_State* L);

// Pushes the traceback handler and returns its index; push the function next, then call it with
// ProtectedCall.
inline int PushTraceback(lua_State* L, const StateLink& link) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, link.tracebackRef);
    return lua_gettop(L);
}

// Calls the function above the handler at `handler` with args. The stack ends as it was before
// the handler was pushed.
template <class R, class... A> Result<R> ProtectedCall(lua_State* L, int handler, A&&... args) {
    StackRestore restore(L, handler - 1);
    try {
        (Push(L, args), ...);
    } catch (const std::exception& e) {
        return {false, std::string("bad argument to a Lua call: ") + e.what()};
    }
    if (lua_pcall(L, static_cast<int>(sizeof...(A)), Results<R>::kCount, handler) != 0)
        return {false, ErrorTextOnTop(L)};
    if constexpr (std::is_void_v<R>) {
        return {true, {}};
    } else {
        try {
            return {true, {}, Results<R>::Read(L, handler + 1)};
        } catch (const TypeError& e) {
            return {false, std::string("bad result (") + e.what() + ")"};
        }
    }
}

} // namespace detail

// A reference to a Lua value, shared by every copy of the handle. It does nothing once disposed
// or once its state has closed.
class LuaRef {
public:
    LuaRef() = default;

    bool IsValid() const { return slot_ && slot_->ref != LUA_NOREF && slot_->link->State(); }
    explicit operator bool() const { return IsValid(); }
    // Releases the reference, for every copy of this handle.
    void Dispose();
    // Pushes the value; nil when the handle is invalid or L belongs to another state.
    void Push(lua_State* L) const;
    // Both handles are valid and refer to the same Lua value (primitive equality, no metamethods).
    bool RawEquals(const LuaRef& other) const;

protected:
    // References the value at idx of L, which must belong to a LuaState.
    LuaRef(lua_State* L, int idx);

    // The state's main thread, ready for a call; null when the handle is invalid.
    lua_State* Enter() const {
        if (!IsValid()) return nullptr;
        slot_->link->CheckThread();
        slot_->link->FlushReleases();
        return slot_->link->State();
    }
    void PushReferenced(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, slot_->ref); }
    const StateLink& Link() const { return *slot_->link; }

private:
    struct Slot {
        std::shared_ptr<StateLink> link;
        int ref = LUA_NOREF;
        ~Slot();
    };
    std::shared_ptr<Slot> slot_;
};

class LuaFunction : public LuaRef {
public:
    LuaFunction() = default;
    // The function at idx; an empty handle for nil. Anything else is a TypeError.
    static LuaFunction At(lua_State* L, int idx);

    // Calls the function; an error comes back as the result's text, with its traceback.
    template <class R = void, class... A> Result<R> PCall(A&&... args) const {
        lua_State* L = Enter();
        if (!L) return {false, "attempt to call a disposed Lua function handle"};
        return CallOn<R>(L, std::forward<A>(args)...);
    }

    // Calls the function; an error is thrown as a LuaException. An invalid handle does nothing.
    template <class R = void, class... A> R Call(A&&... args) const {
        lua_State* L = Enter();
        if (!L) return R();
        Result<R> result = CallOn<R>(L, std::forward<A>(args)...);
        if (!result.ok) throw LuaException(result.error);
        if constexpr (!std::is_void_v<R>) return std::move(result.value);
    }

    // Calls the function as a callback: an error goes to the state's error hook and the result
    // is then R's default. An invalid handle does nothing.
    template <class R = void, class... A> R CallOrReport(A&&... args) const {
        lua_State* L = Enter();
        if (!L) return R();
        Result<R> result = CallOn<R>(L, std::forward<A>(args)...);
        if (!result.ok) Link().ReportError(result.error);
        if constexpr (!std::is_void_v<R>) return std::move(result.value);
    }

private:
    using LuaRef::LuaRef;
    template <class R, class... A> Result<R> CallOn(lua_State* L, A&&... args) const {
        const int handler = detail::PushTraceback(L, Link());
        PushReferenced(L);
        return detail::ProtectedCall<R>(L, handler, std::forward<A>(args)...);
    }
};

// A value of the stack seen while walking a table; valid inside the visit only.
class StackValue {
public:
    StackValue(lua_State* L, int idx) : L_(L), idx_(AbsIndex(L, idx)) {}

    int Type() const { return lua_type(L_, idx_); }
    // The value converted to T. A copy is converted, so the slot (a table walk's key) stays as is.
    template <class T> T As() const {
        static_assert(!std::is_same_v<T, std::string_view> && !std::is_same_v<T, const char*>,
                      "the converted copy is popped: read strings as std::string");
        StackRestore restore(L_);
        lua_pushvalue(L_, idx_);
        return Converter<T>::Get(L_, -1);
    }
    lua_State* State() const { return L_; }
    int Index() const { return idx_; }

private:
    lua_State* L_;
    int idx_;
};

class LuaTable : public LuaRef {
public:
    LuaTable() = default;
    // The table at idx; an empty handle for nil. Anything else is a TypeError.
    static LuaTable At(lua_State* L, int idx);

    // table[key] as V, metamethods honoured. A value that does not convert throws TypeError, an
    // error in a metamethod LuaException. An invalid handle gives V's default.
    template <class V, class K> V Get(const K& key) const {
        static_assert(!std::is_same_v<V, std::string_view> && !std::is_same_v<V, const char*>,
                      "the value is popped: read strings as std::string");
        lua_State* L = Enter();
        if (!L) return V{};
        StackRestore restore(L);
        PushIndexed(L, key);
        return Converter<V>::Get(L, -1);
    }
    // The Lua type (LUA_TNIL, LUA_TNUMBER, ...) of table[key].
    template <class K> int TypeOf(const K& key) const {
        lua_State* L = Enter();
        if (!L) return LUA_TNIL;
        StackRestore restore(L);
        PushIndexed(L, key);
        return lua_type(L, -1);
    }
    // table[key] = value, metamethods honoured.
    template <class K, class V> void Set(const K& key, const V& value) const {
        lua_State* L = Enter();
        if (!L) return;
        StackRestore restore(L);
        lua_rawgeti(L, LUA_REGISTRYINDEX, Link().setTableRef);
        PushReferenced(L);
        lua::Push(L, key);
        lua::Push(L, value);
        CallAccessor(L, 3);
    }
    // The length of the sequence part (#t without metamethods).
    size_t Length() const;
    // visit(StackValue key, StackValue value) for every entry, in lua_next order. The visit may
    // change existing entries but must not add new ones (lua_next forbids it).
    template <class F> void ForEach(F&& visit) const {
        lua_State* L = Enter();
        if (!L) return;
        StackRestore restore(L);
        PushReferenced(L);
        const int table = lua_gettop(L);
        lua_pushnil(L);
        while (lua_next(L, table)) {
            visit(StackValue(L, -2), StackValue(L, -1));
            lua_settop(L, table + 1);
        }
    }

private:
    using LuaRef::LuaRef;
    template <class K> void PushIndexed(lua_State* L, const K& key) const {
        lua_rawgeti(L, LUA_REGISTRYINDEX, Link().getTableRef);
        PushReferenced(L);
        lua::Push(L, key);
        CallAccessor(L, 2);
    }
    // Runs the get/set helper pushed below its arguments; throws LuaException on error.
    static void CallAccessor(lua_State* L, int args);
};

template <> struct Converter<LuaFunction> {
    static void Push(lua_State* L, const LuaFunction& function) { function.Push(L); }
    static LuaFunction Get(lua_State* L, int idx) { return LuaFunction::At(L, idx); }
    static Match Check(lua_State* L, int idx) {
        return lua_isnoneornil(L, idx) || lua_isfunction(L, idx) ? Match::Exact : Match::No;
    }
};

template <> struct Converter<LuaTable> {
    static void Push(lua_State* L, const LuaTable& table) { table.Push(L); }
    static LuaTable Get(lua_State* L, int idx) { return LuaTable::At(L, idx); }
    static Match Check(lua_State* L, int idx) {
        return lua_isnoneornil(L, idx) || lua_istable(L, idx) ? Match::Exact : Match::No;
    }
};

// A Lua function as a C++ callback of any signature (nil gives an empty std::function). An error
// inside it goes to the error hook instead of into the C++ caller. A std::function pushed to Lua
// becomes a Lua function.
template <class R, class... A> struct Converter<std::function<R(A...)>> {
    static void Push(lua_State* L, const std::function<R(A...)>& callback) {
        if (callback)
            PushFunction(L, "callback", callback);
        else
            lua_pushnil(L);
    }
    static std::function<R(A...)> Get(lua_State* L, int idx) {
        LuaFunction function = LuaFunction::At(L, idx);
        if (!function) return {};
        return [function = std::move(function)](A... args) -> R {
            return function.CallOrReport<R>(std::forward<A>(args)...);
        };
    }
    static Match Check(lua_State* L, int idx) { return Converter<LuaFunction>::Check(L, idx); }
};

namespace detail {
inline constexpr char kFunction[] = "function";
inline constexpr char kTable[] = "table";
} // namespace detail
template <> struct LuaType<LuaFunction> : detail::FixedType<detail::kFunction> {};
template <> struct LuaType<LuaTable> : detail::FixedType<detail::kTable> {};
// A callback: the function type it is called with, fun(p1: A1, ...): R.
template <class R, class... A> struct LuaType<std::function<R(A...)>> {
    static void Write(std::string& out) {
        out += FunText(detail::OverloadOf<std::function<R(A...)>, false>());
    }
};

} // namespace kx::lua
