#pragma once

// Calling C++ from Lua: reading arguments off the stack, picking overloads, pushing results, and
// the one trampoline through which every bound function is entered.

#include "platform/lua/Converter.h"
#include "platform/lua/Objects.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

namespace kx::lua {

namespace detail {

template <class... T> struct TypeList {};

// Parameters and result of anything callable. A member function's object is its first parameter.
template <class F> struct Signature {};
template <class R, class... A> struct Signature<R (*)(A...)> {
    using Result = R;
    using Params = TypeList<A...>;
};
template <class R, class... A> struct Signature<R (*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A> struct Signature<R (C::*)(A...)> {
    using Result = R;
    using Params = TypeList<C&, A...>;
};
template <class R, class C, class... A> struct Signature<R (C::*)(A...) const> {
    using Result = R;
    using Params = TypeList<const C&, A...>;
};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) noexcept> : Signature<R (C::*)(A...)> {};
template <class R, class C, class... A>
struct Signature<R (C::*)(A...) const noexcept> : Signature<R (C::*)(A...) const> {};
// A field, read as a getter.
template <class M, class C>
requires(!std::is_function_v<M>) struct Signature<M C::*> {
    using Result = const M&;
    using Params = TypeList<const C&>;
};

// A call operator seen through &F::operator(): drop the functor itself.
template <class F> struct CallOperator;
template <class R, class C, class... A> struct CallOperator<R (C::*)(A...)> : Signature<R (*)(A...)> {};
template <class R, class C, class... A> struct CallOperator<R (C::*)(A...) const> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) noexcept> : Signature<R (*)(A...)> {};
template <class R, class C, class... A>
struct CallOperator<R (C::*)(A...) const noexcept> : Signature<R (*)(A...)> {};
template <class F>
requires requires {
    &F::operator();
}
struct Signature<F> : CallOperator<decltype(&F::operator())> {};

// A function that works the stack itself: int(lua_State*).
template <class F>
concept RawFunction = std::is_same_v<typename Signature<F>::Params, TypeList<lua_State*>> &&
                      std::is_same_v < typename Signature<F>::Result,
int > ;

// How a parameter of type P is read: bound classes by reference or pointer borrow the object for
// the call; everything else is converted to a value.
template <class P> struct Param {
    using Value = std::remove_cvref_t<P>;
    using Shown = Value; // the type Lua sees
    static constexpr bool kOptional = kIsOptional<Value>;
    static Value Read(lua_State* L, int idx) { return Converter<Value>::Get(L, idx); }
    static Match Check(lua_State* L, int idx) { return Converter<Value>::Check(L, idx); }
    static P Pass(Value& value) {
        if constexpr (std::is_lvalue_reference_v<P>)
            return value;
        else
            return std::move(value);
    }
};
template <class T>
requires BoundClass<std::remove_const_t<T>>
struct Param<T&> {
    using Value = T*;
    using Shown = std::remove_const_t<T>;
    static constexpr bool kOptional = false;
    static Value Read(lua_State* L, int idx) { return ToPointer<std::remove_const_t<T>>(L, idx, false); }
    static Match Check(lua_State* L, int idx) { return MatchObject<std::remove_const_t<T>>(L, idx, false); }
    static T& Pass(Value value) { return *value; }
};
template <class T>
requires BoundClass<std::remove_const_t<T>>
struct Param<T*> {
    using Value = T*;
    using Shown = std::remove_const_t<T>;
    static constexpr bool kOptional = false;
    static Value Read(lua_State* L, int idx) { return ToPointer<std::remove_const_t<T>>(L, idx, true); }
    static Match Check(lua_State* L, int idx) { return MatchObject<std::remove_const_t<T>>(L, idx, true); }
    static T* Pass(Value value) { return value; }
};

// Reads argument idx; a conversion failure becomes a bad-argument error at `position`.
template <class P>
[[gnu::always_inline]] inline typename Param<P>::Value ReadArg(lua_State* L, int idx, int position) {
    try {
        return Param<P>::Read(L, idx);
    } catch (const TypeError& e) {
        throw ArgError(position, e);
    }
}

template <class T> constexpr bool kIsTuple = false;
template <class... T> constexpr bool kIsTuple<std::tuple<T...>> = true;

// Pushes a result; a tuple becomes several results. Returns the number pushed.
template <class R> int PushResult(lua_State* L, R&& value) {
    using Value = std::remove_cvref_t<R>;
    if constexpr (kIsTuple<Value>) {
        return std::apply(
            [L](const auto&... part) {
                (Converter<std::remove_cvref_t<decltype(part)>>::Push(L, part), ...);
                return static_cast<int>(sizeof...(part));
            },
            value);
    } else {
        Converter<Value>::Push(L, value);
        return 1;
    }
}

// Calls f with the arguments at 1..n; `firstPosition` is the position shown for argument 1 in
// errors (0 for a method's self).
template <class F, class... P> int CallWith(lua_State* L, F& f, int firstPosition, TypeList<P...>) {
    return [&]<std::size_t... I>(std::index_sequence<I...>)->int {
        [[maybe_unused]] std::tuple<typename Param<P>::Value...> args{
            ReadArg<P>(L, static_cast<int>(I) + 1, static_cast<int>(I) + firstPosition)...};
        using R = std::invoke_result_t<F&, P...>;
        if constexpr (std::is_void_v<R>) {
            std::invoke(f, Param<P>::Pass(std::get<I>(args))...);
            return 0;
        } else {
            return PushResult(L, std::invoke(f, Param<P>::Pass(std::get<I>(args))...));
        }
    }
    (std::index_sequence_for<P...>{});
}

template <class... P> constexpr int RequiredCount(TypeList<P...>) {
    int required = 0;
    int index = 0;
    ((++index, required = Param<P>::kOptional ? required : index), ...);
    return required;
}

// The Lua types of a signature, as static data.
template <class T> struct WithoutOptional { using Type = T; };
template <class T> struct WithoutOptional<std::optional<T>> { using Type = T; };

template <class S, bool kOptional> constexpr ParamType ParamTypeOf() {
    if constexpr (kOptional)
        return {&LuaType<typename WithoutOptional<S>::Type>::Write, true};
    else
        return {&LuaType<S>::Write, false};
}

template <class List, class Indices = void> struct ParamTypesOf;
template <class... P>
struct ParamTypesOf<TypeList<P...>, void> : ParamTypesOf<TypeList<P...>, std::index_sequence_for<P...>> {};
template <class... P, std::size_t... I> struct ParamTypesOf<TypeList<P...>, std::index_sequence<I...>> {
    static constexpr int kRequired = RequiredCount(TypeList<P...>{});
    // One more than the parameters: no zero-length arrays.
    static constexpr ParamType kList[sizeof...(P) + 1] = {
        ParamTypeOf<typename Param<P>::Shown, (static_cast<int>(I) >= kRequired)>()..., ParamType{}};
    static constexpr int kCount = sizeof...(P);
};

template <class R> struct ResultTypesOf {
    static constexpr TypeWriter kList[] = {&LuaType<R>::Write};
    static constexpr int kCount = 1;
};
template <> struct ResultTypesOf<void> {
    static constexpr const TypeWriter* kList = nullptr;
    static constexpr int kCount = 0;
};
template <class... T> struct ResultTypesOf<std::tuple<T...>> {
    static constexpr TypeWriter kList[sizeof...(T) + 1] = {&LuaType<T>::Write..., nullptr};
    static constexpr int kCount = sizeof...(T);
};

template <class List> struct WithoutFirst { using Type = List; };
template <class S, class... P> struct WithoutFirst<TypeList<S, P...>> { using Type = TypeList<P...>; };

// F as Lua calls it; a method's first parameter, its object, is not shown.
template <class F, bool kMethod> constexpr OverloadTypes OverloadOf() {
    if constexpr (RawFunction<F>) {
        return {nullptr, 0, nullptr, 0, true};
    } else {
        using All = typename Signature<F>::Params;
        using Params = ParamTypesOf<std::conditional_t<kMethod, typename WithoutFirst<All>::Type, All>>;
        using Results = ResultTypesOf<std::remove_cvref_t<typename Signature<F>::Result>>;
        return {Params::kList, Params::kCount, Results::kList, Results::kCount, false};
    }
}

template <class... P> bool ArgumentsFit(lua_State* L, int count, Match level, TypeList<P...>) {
    if (count < RequiredCount(TypeList<P...>{}) || count > static_cast<int>(sizeof...(P))) return false;
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return ((static_cast<int>(I) >= count || Param<P>::Check(L, static_cast<int>(I) + 1) >= level) &&
                ...);
    }
    (std::index_sequence_for<P...>{});
}

template <class F> struct Invoker {
    using Params = typename Signature<F>::Params;

    static int Call(lua_State* L, F& f, int firstPosition) {
        if constexpr (RawFunction<F>)
            return f(L);
        else
            return CallWith(L, f, firstPosition, Params{});
    }
    static bool Fits(lua_State* L, int count, Match level) {
        if constexpr (RawFunction<F>)
            return true;
        else
            return ArgumentsFit(L, count, level, Params{});
    }
};

} // namespace detail

// Several C++ functions under one Lua name, told apart by arity and argument types. Candidates
// are tried in the order given: the first exact fit wins, else the first loose fit.
template <class... F> struct OverloadSet { std::tuple<F...> candidates; };

template <class... F> OverloadSet<std::decay_t<F>...> Overloads(F&&... candidates) {
    return {{std::forward<F>(candidates)...}};
}

// A constructor as a callable: Ctor<T, A...>{}(a...) makes a std::shared_ptr<T>.
template <class T, class... A> struct Ctor {
    std::shared_ptr<T> operator()(A... args) const { return std::make_shared<T>(std::forward<A>(args)...); }
};

namespace detail {

// The forms of a bound function or overload set, as static data.
template <class F, bool kMethod> struct TypesOf {
    static constexpr OverloadTypes kForms[] = {OverloadOf<F, kMethod>()};
    static constexpr FunctionTypes kTypes{kForms, 1};
};
template <class... F, bool kMethod> struct TypesOf<OverloadSet<F...>, kMethod> {
    static constexpr OverloadTypes kForms[] = {OverloadOf<F, kMethod>()...};
    static constexpr FunctionTypes kTypes{kForms, static_cast<int>(sizeof...(F))};
};

// "string, nil, Operation": the types of the arguments from `first` on.
std::string ArgumentTypes(lua_State* L, int first);

template <class List> struct FirstParam;
template <class S, class... P> struct FirstParam<TypeList<S, P...>> { using Type = S; };

template <class... F> struct Invoker<OverloadSet<F...>> {
    static int Call(lua_State* L, OverloadSet<F...>& set, int firstPosition) {
        const int count = lua_gettop(L);
        for (const Match level : {Match::Exact, Match::Loose}) {
            int results = 0;
            if (TryEach(L, set, firstPosition, count, level, results, std::index_sequence_for<F...>{}))
                return results;
        }
        using First = std::tuple_element_t<0, std::tuple<F...>>;
        if constexpr (!RawFunction<First>) {
            // A method: blame a bad self before the other arguments.
            if (firstPosition == 0)
                ReadArg<typename FirstParam<typename Signature<First>::Params>::Type>(L, 1, 0);
        }
        throw NoOverloadError(ArgumentTypes(L, firstPosition == 0 ? 2 : 1));
    }

    template <std::size_t... I>
    static bool TryEach(lua_State* L, OverloadSet<F...>& set, int firstPosition, int count, Match level,
                        int& results, std::index_sequence<I...>) {
        return ((Invoker<F>::Fits(L, count, level) &&
                 (results = Invoker<F>::Call(L, std::get<I>(set.candidates), firstPosition), true)) ||
                ...);
    }
};

// Callables live in userdata boxes: upvalue 1 of their closures. A function's box also points to
// the function's Lua types (static data), for FunctionTypesAt.
struct BoxHeader {
    static constexpr uint32_t kMagic = 0x6b782e62; // "kx.b"
    void (*destroy)(BoxHeader*);
    const FunctionTypes* types = nullptr;
    uint32_t magic = kMagic;
};
template <class F> struct Box : BoxHeader { F value; };

// The shared metatable of boxes, whose __gc runs the callable's destructor (pushed).
void PushBoxMetatable(lua_State* L);

template <class F> F& PushBox(lua_State* L, F value, const FunctionTypes* types = nullptr) {
    auto* box = new (lua_newuserdata(L, sizeof(Box<F>)))
        Box<F>{{[](BoxHeader* header) { static_cast<Box<F>*>(header)->~Box<F>(); }, types}, std::move(value)};
    if constexpr (!std::is_trivially_destructible_v<F>) {
        PushBoxMetatable(L);
        lua_setmetatable(L, -2);
    }
    return box->value;
}

template <class F> F& Unbox(void* userdata) {
    return static_cast<Box<F>*>(static_cast<BoxHeader*>(userdata))->value;
}

// The body of a bound closure: upvalue 1 is the boxed callable, upvalue 2 its name.
template <class F, int kFirstPosition> int CallBoxed(lua_State* L) {
    return Invoker<F>::Call(L, Unbox<F>(lua_touserdata(L, lua_upvalueindex(1))), kFirstPosition);
}

} // namespace detail

// The one way into C++ from Lua. C++ exceptions end here: the frames of Body have been unwound
// (destructors ran) before the message is pushed and the Lua error raised. Lua errors raised
// inside Body pass through untouched.
template <lua_CFunction Body> int Trampoline(lua_State* L) {
    try {
        return Body(L);
    } catch (const detail::ArgError& e) {
        detail::PushBindingError(L, e);
    } catch (const detail::NoOverloadError& e) {
        detail::PushBindingError(L, e);
    } catch (const std::exception& e) {
        lua_pushstring(L, e.what());
    } catch (...) {
        if (detail::IsLuaErrorInFlight()) throw;
        lua_pushliteral(L, "unknown C++ exception");
    }
    return lua_error(L);
}

// Pushes f as a Lua function named `name` (the name shows in argument errors).
template <class F> void PushFunction(lua_State* L, std::string_view name, F f) {
    detail::PushBox(L, std::move(f), &detail::TypesOf<F, false>::kTypes);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, &Trampoline<&detail::CallBoxed<F, 1>>, 2);
}

// Pushes f as a method: its first parameter is self, and self is not counted in argument errors.
template <class F> void PushMethod(lua_State* L, std::string_view name, F f) {
    detail::PushBox(L, std::move(f), &detail::TypesOf<F, true>::kTypes);
    lua_pushlstring(L, name.data(), name.size());
    lua_pushcclosure(L, &Trampoline<&detail::CallBoxed<F, 0>>, 2);
}

// The Lua types recorded for the function at idx, one pushed by PushFunction or PushMethod (every
// member a ClassBuilder binds); null for any other value.
const FunctionTypes* FunctionTypesAt(lua_State* L, int idx);

} // namespace kx::lua
