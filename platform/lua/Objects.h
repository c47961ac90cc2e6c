#pragma once

#include "platform/lua/ClassInfo.h"
#include "platform/lua/Converter.h"

#include <concepts>
#include <memory>
#include <new>
#include <type_traits>
#include <typeinfo>
#include <utility>

namespace kx::lua {

// Lets bound objects be held by a weak handle type H that reads as null once its object is
// destroyed (the engine's Ref<T>), without this library knowing H:
//   template <class T> struct WeakHandleTraits<Ref<T>> {
//       using Element = T;
//       static T* Get(const Ref<T>& handle); // null once the object is destroyed
//       static Ref<T> Make(T* object);       // a handle to a live object
//   };
// Such a value reaches Lua as a userdata of Element's class, or as nil when already destroyed.
template <class H> struct WeakHandleTraits;

template <class H>
concept WeakHandle = requires(const H& handle, typename WeakHandleTraits<H>::Element* object) {
    { WeakHandleTraits<H>::Get(handle) } -> std::convertible_to<typename WeakHandleTraits<H>::Element*>;
    { WeakHandleTraits<H>::Make(object) } -> std::convertible_to<H>;
};

namespace detail {

// The address of the complete object p is part of.
template <class T> void* WholeObject(T* p) {
    if constexpr (std::is_polymorphic_v<T>)
        return dynamic_cast<void*>(p);
    else
        return p;
}

template <WeakHandle H> class WeakObject final : public Object {
    using Traits = WeakHandleTraits<H>;

public:
    // whole: the userdata shows the object as its dynamic class, so Get answers the whole object.
    WeakObject(H handle, bool whole) : handle_(std::move(handle)), whole_(whole) {}
    void* Resolve() const override {
        auto* object = Traits::Get(handle_);
        return object && whole_ ? WholeObject(object) : object;
    }
    const void* Identity() const override {
        auto* object = Traits::Get(handle_);
        return object ? WholeObject(object) : nullptr;
    }
    const H& Handle() const { return handle_; }

private:
    H handle_;
    bool whole_;
};

// The class a T at p is shown as: its dynamic class when that is bound in this state and derives
// from T, else T. `typed` receives p as a pointer to the class returned.
template <class T> const ClassInfo* ShownClass(lua_State* L, T* p, void*& typed) {
    const ClassInfo* cls = &ClassOf<T>();
    typed = p;
    if constexpr (std::is_polymorphic_v<T>) {
        const ClassInfo* dynamic = FindDynamicType(typeid(*p));
        if (dynamic && dynamic != cls && IsA(dynamic, cls) && HasMetatable(L, dynamic)) {
            typed = dynamic_cast<void*>(p);
            return dynamic;
        }
    }
    return cls;
}

// Pushes a new userdata of class cls holding a Holder built from args.
template <class Holder, class... A> void PushObject(lua_State* L, const ClassInfo* cls, A&&... args) {
    static_assert(alignof(Holder) <= alignof(ObjectHeader),
                  "userdata blocks are aligned for the header only");
    if (!PushMetatable(L, cls)) throw Error("class " + cls->name + " is not registered in this Lua state");
    auto* header = static_cast<ObjectHeader*>(lua_newuserdata(L, sizeof(ObjectHeader) + sizeof(Holder)));
    *header = {ObjectHeader::kMagic, cls, new (header + 1) Holder(std::forward<A>(args)...)};
    lua_insert(L, -2);
    lua_setmetatable(L, -2);
}

} // namespace detail

template <class T> void PushShared(lua_State* L, const std::shared_ptr<T>& object) {
    static_assert(!std::is_const_v<T>, "bound objects are pushed non-const");
    if (!object) return lua_pushnil(L);
    void* typed = nullptr;
    const ClassInfo* cls = detail::ShownClass(L, object.get(), typed);
    detail::PushObject<detail::SharedObject>(L, cls, std::shared_ptr<void>(object, typed),
                                             detail::WholeObject(object.get()));
}

template <WeakHandle H> void PushWeak(lua_State* L, const H& handle) {
    auto* object = WeakHandleTraits<H>::Get(handle);
    if (!object) return lua_pushnil(L);
    void* typed = nullptr;
    const ClassInfo* cls = detail::ShownClass(L, object, typed);
    detail::PushObject<detail::WeakObject<H>>(L, cls, handle, typed != static_cast<void*>(object));
}

// The bound object at idx as a T*. nil gives null when allowNull, and so does a destroyed object;
// otherwise they, and anything that is not a T, raise a TypeError.
template <class T> T* ToPointer(lua_State* L, int idx, bool allowNull) {
    const ClassInfo* cls = nullptr;
    const Object* object = detail::ObjectAt(L, idx, cls);
    if (!object) {
        if (allowNull && lua_isnoneornil(L, idx)) return nullptr;
        throw Expected(ClassOf<T>().name, L, idx);
    }
    void* p = object->Get();
    if (!detail::Upcast(cls, &ClassOf<T>(), p)) throw Expected(ClassOf<T>().name, L, idx);
    if (!p && !allowNull) throw DestroyedError(cls->name);
    return static_cast<T*>(p);
}

template <class T> Match MatchObject(lua_State* L, int idx, bool allowNull) {
    if (lua_isnoneornil(L, idx)) return allowNull ? Match::Exact : Match::No;
    const ClassInfo* cls = detail::ClassAt(L, idx);
    return cls && detail::IsA(cls, &ClassOf<T>()) ? Match::Exact : Match::No;
}

// A bound class by value: pushed as a shared copy, read as a copy of the bound object.
template <class T> struct Converter {
    static_assert(std::is_class_v<T>, "no Lua conversion for this type: specialise kx::lua::Converter");
    static constexpr bool kBoundClass = true;

    static void Push(lua_State* L, const T& value) { PushShared(L, std::make_shared<T>(value)); }
    static T Get(lua_State* L, int idx) { return *ToPointer<T>(L, idx, false); }
    static Match Check(lua_State* L, int idx) { return MatchObject<T>(L, idx, false); }
};

template <class T>
concept BoundClass = requires {
    Converter<T>::kBoundClass;
};

// Shared ownership: the userdata keeps the object alive until it is collected. nil ↔ null.
template <class T> struct Converter<std::shared_ptr<T>> {
    static void Push(lua_State* L, const std::shared_ptr<T>& object) { PushShared(L, object); }
    static std::shared_ptr<T> Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return nullptr;
        T* p = ToPointer<T>(L, idx, true);
        const ClassInfo* cls = nullptr;
        const std::shared_ptr<void>* owner = detail::ObjectAt(L, idx, cls)->Owner();
        if (!owner) throw TypeError(ClassOf<T>().name + " expected, got a weakly held " + TypeNameAt(L, idx));
        return std::shared_ptr<T>(*owner, p);
    }
    static Match Check(lua_State* L, int idx) { return MatchObject<T>(L, idx, true); }
};

// Weak handles: a destroyed object reads as nil; nil ↔ an empty handle.
template <WeakHandle H> struct Converter<H> {
    using Traits = WeakHandleTraits<H>;
    using Element = typename Traits::Element;

    static void Push(lua_State* L, const H& handle) { PushWeak(L, handle); }
    static H Get(lua_State* L, int idx) {
        if (lua_isnoneornil(L, idx)) return H{};
        Element* p = ToPointer<Element>(L, idx, true);
        const ClassInfo* cls = nullptr;
        if (auto* weak = dynamic_cast<const detail::WeakObject<H>*>(detail::ObjectAt(L, idx, cls)))
            return weak->Handle();
        return p ? Traits::Make(p) : H{};
    }
    static Match Check(lua_State* L, int idx) { return MatchObject<Element>(L, idx, true); }
};

// Objects are written as their class (nil, which most of them accept, is not spelled out).
template <class T> struct LuaType<std::shared_ptr<T>> : LuaType<std::remove_const_t<T>> {};
template <WeakHandle H> struct LuaType<H> : LuaType<typename WeakHandleTraits<H>::Element> {};

} // namespace kx::lua
