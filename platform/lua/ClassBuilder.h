#pragma once

// Registering C++ classes with a Lua state. A class is a global table named as the class, with
// its constructors and static members (Util.md5("a"), Operation.New()); its objects are userdata
// with methods (op:Cancel()) and properties (op.progress). Register a base class completely
// before the classes derived from it: they take over its members at registration.
//
//   lua::ClassBuilder<Operation>(L, "Operation")
//       .Method("Cancel", &Operation::Cancel)
//       .Property("progress", &Operation::progress)
//       .ReadOnly("isDone", &Operation::IsDone)
//       .Static("Process", &Operation::Process);
//
// The Lua types of every member are recorded from the C++ signatures (LuaTypes.h), for the
// reference the runner prints (FunctionTypesAt, PropertyTypesAt).

#include "platform/lua/ClassInfo.h"
#include "platform/lua/Errors.h"
#include "platform/lua/Invoke.h"
#include "platform/lua/LuaTypes.h"

#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace kx::lua {

namespace detail {

// The missing half of a read-only or write-only property.
struct NoAccess {};

// A property as kept in its class's property table.
struct PropertyBox : BoxHeader {
    int (*get)(lua_State* L, const PropertyBox& box);  // pushes the value
    void (*set)(lua_State* L, const PropertyBox& box); // assigns the value on top of the stack
    std::string name;
    std::string className;
    const PropertyTypes* types; // for reference output
};

// Turns the argument errors of an accessor into messages about the property.
[[noreturn]] void ThrowPropertyError(const PropertyBox& box, const ArgError& e);
[[noreturn]] void ThrowNoAccess(const PropertyBox& box, const char* what);

// An instance property: the object is at 1, the key at 2 (and the value at 3 when set).
// A static one: the class table is at 1.
template <class G, class S, bool kStatic> struct PropertyOf final : PropertyBox {
    PropertyOf(G g, S s) : getter(std::move(g)), setter(std::move(s)) {}

    G getter;
    S setter;

    static int Get(lua_State* L, const PropertyBox& box) {
        if constexpr (std::is_same_v<G, NoAccess>) {
            ThrowNoAccess(box, "write-only");
        } else {
            try {
                return Invoker<G>::Call(L, const_cast<G&>(static_cast<const PropertyOf&>(box).getter),
                                        kStatic ? 1 : 0);
            } catch (const ArgError& e) {
                ThrowPropertyError(box, e);
            }
        }
    }
    static void Set(lua_State* L, const PropertyBox& box) {
        if constexpr (std::is_same_v<S, NoAccess>) {
            ThrowNoAccess(box, "read-only");
        } else {
            // Leave (object, value), or (value) for a static property.
            lua_remove(L, 2);
            if constexpr (kStatic) lua_remove(L, 1);
            try {
                Invoker<S>::Call(L, const_cast<S&>(static_cast<const PropertyOf&>(box).setter),
                                 kStatic ? 1 : 0);
            } catch (const ArgError& e) {
                ThrowPropertyError(box, e);
            }
        }
    }
};

// A property's type: what its getter returns, else what its setter takes.
template <class A> constexpr bool kTyped = !std::is_same_v<A, NoAccess> && !RawFunction<A>;
template <class List> struct LastParam;
template <class... P> struct LastParam<TypeList<P...>> {
    using Type = std::tuple_element_t<sizeof...(P) - 1, std::tuple<P...>>;
};
template <class G, class S> constexpr TypeWriter PropertyType() {
    if constexpr (kTyped<G>)
        return &LuaType<std::remove_cvref_t<typename Signature<G>::Result>>::Write;
    else if constexpr (kTyped<S>)
        return &LuaType<
            typename Param<typename LastParam<typename Signature<S>::Params>::Type>::Shown>::Write;
    else
        return nullptr;
}
template <class G, class S>
inline constexpr PropertyTypes kPropertyTypes{PropertyType<G, S>(), !std::is_same_v<G, NoAccess>,
                                              !std::is_same_v<S, NoAccess>};

template <bool kStatic, class G, class S>
void PushProperty(lua_State* L, std::string_view name, const ClassInfo& cls, G getter, S setter) {
    using Box = PropertyOf<G, S, kStatic>;
    auto* box = new (lua_newuserdata(L, sizeof(Box))) Box(std::move(getter), std::move(setter));
    box->destroy = [](BoxHeader* header) { static_cast<Box*>(header)->~Box(); };
    box->get = &Box::Get;
    box->set = &Box::Set;
    box->name = std::string(name);
    box->className = cls.name;
    box->types = &kPropertyTypes<G, S>;
    PushBoxMetatable(L);
    lua_setmetatable(L, -2);
}

template <class C, class M> struct FieldSetter {
    M C::*field;
    void operator()(C& object, M value) const { object.*field = std::move(value); }
};

template <class V> struct VariableGetter {
    V* variable;
    const V& operator()() const { return *variable; }
};

template <class V> struct VariableSetter {
    V* variable;
    void operator()(V value) const { *variable = std::move(value); }
};

// A getter given as a field pointer, a pointer to a variable or a callable.
template <class G> auto Getter(G getter) {
    if constexpr (std::is_pointer_v<G> && !std::is_function_v<std::remove_pointer_t<G>>)
        return VariableGetter<std::remove_pointer_t<G>>{getter};
    else
        return getter;
}

template <class C, class M> FieldSetter<C, M> FieldSetterOf(M C::*field) {
    return {field};
}

template <class S> auto Setter(S setter) {
    if constexpr (std::is_member_object_pointer_v<S>) {
        return FieldSetterOf(setter);
    } else if constexpr (std::is_pointer_v<S> && !std::is_function_v<std::remove_pointer_t<S>>) {
        return VariableSetter<std::remove_pointer_t<S>>{setter};
    } else {
        return setter;
    }
}

// Creates the tables of a class in this state, or reopens them, and takes over the members of
// its base that it does not define itself.
void OpenClass(lua_State* L, const ClassInfo& cls, const ClassInfo* base);
// Stores the value on top of the stack (popped) under `name` in a table of the class.
void AddMember(lua_State* L, const ClassInfo& cls, ClassSlot slot, std::string_view name);

} // namespace detail

// What a state has bound, to check the order bindings run in: every class in the order it was
// first registered, and whether members were added to it after a class derived from it was
// registered (that class took over its base's members as they were then, so it misses those).
struct ClassRecord {
    const ClassInfo* cls = nullptr;
    bool extendedAfterSubclass = false;
};
std::vector<ClassRecord> BoundClasses(lua_State* L);

// The types of the property at idx, a value of a class's property table; null for anything else.
const PropertyTypes* PropertyTypesAt(lua_State* L, int idx);

template <class T, class Base = void> class ClassBuilder {
public:
    ClassBuilder(lua_State* L, std::string_view name) : L_(L), cls_(ClassOf<T>()) {
        cls_.name = std::string(name);
        const ClassInfo* base = nullptr;
        if constexpr (!std::is_void_v<Base>) {
            static_assert(std::is_base_of_v<Base, T>, "Base must be a base class of T");
            cls_.parent = base = &ClassOf<Base>();
            cls_.toParent = [](void* p) -> void* { return static_cast<Base*>(static_cast<T*>(p)); };
        }
        detail::RegisterDynamicType(typeid(T), &cls_);
        detail::OpenClass(L_, cls_, base);
    }

    // Class.New(args...) making a std::shared_ptr<T>. For several forms pass
    // Overloads(Ctor<T, A...>{}, Ctor<T, B...>{}) to Static("New", ...).
    template <class... A> ClassBuilder& Constructor() { return Static("New", Ctor<T, A...>{}); }

    // obj:name(...): a member function, or any callable (or OverloadSet) whose first parameter
    // is the object.
    template <class F> ClassBuilder& Method(std::string_view name, F method) {
        PushMethod(L_, name, std::move(method));
        detail::AddMember(L_, cls_, detail::kMethodsSlot, name);
        return *this;
    }

    // Class.name(...): a free or static member function, a callable or an OverloadSet.
    template <class F> ClassBuilder& Static(std::string_view name, F function) {
        PushFunction(L_, name, std::move(function));
        detail::AddMember(L_, cls_, detail::kClassTableSlot, name);
        return *this;
    }

    // obj.name, read and written: a field, or a getter and a setter (member functions or
    // callables taking the object first).
    template <class M, class C>
    requires(!std::is_function_v<M>) ClassBuilder& Property(std::string_view name, M C::*field) {
        return AddProperty<false>(name, OwnField(field), detail::Setter(OwnField(field)));
    }
    template <class G, class S> ClassBuilder& Property(std::string_view name, G getter, S setter) {
        return AddProperty<false>(name, OwnField(getter), detail::Setter(OwnField(setter)));
    }
    // obj.name, read only: writing it is an error.
    template <class G> ClassBuilder& ReadOnly(std::string_view name, G getter) {
        return AddProperty<false>(name, OwnField(getter), detail::NoAccess{});
    }
    // obj.name, write only: reading it is an error.
    template <class S> ClassBuilder& WriteOnly(std::string_view name, S setter) {
        return AddProperty<false>(name, detail::NoAccess{}, detail::Setter(OwnField(setter)));
    }

    // Class.name, read and written: a pointer to a variable, or a getter and a setter.
    template <class V> ClassBuilder& StaticProperty(std::string_view name, V* variable) {
        return AddProperty<true>(name, detail::Getter(variable), detail::Setter(variable));
    }
    template <class G, class S> ClassBuilder& StaticProperty(std::string_view name, G getter, S setter) {
        return AddProperty<true>(name, detail::Getter(getter), detail::Setter(setter));
    }
    // Class.name, read only: a pointer to a variable or a getter.
    template <class G> ClassBuilder& StaticReadOnly(std::string_view name, G getter) {
        return AddProperty<true>(name, detail::Getter(getter), detail::NoAccess{});
    }

    // Class.name = value, stored once in the class table.
    template <class V> ClassBuilder& Constant(std::string_view name, const V& value) {
        Converter<V>::Push(L_, value);
        detail::AddMember(L_, cls_, detail::kClassTableSlot, name);
        return *this;
    }

private:
    // A field declared in a base class that is not bound itself is reached through T, so the object
    // a script passes is checked as a T.
    template <class M, class C>
    requires(!std::is_function_v<M>) static M T::*OwnField(M C::*field) {
        static_assert(std::is_base_of_v<C, T>, "the field must belong to T or a base of T");
        return field;
    }
    template <class F> static F OwnField(F accessor) { return accessor; }

    template <bool kStatic, class G, class S>
    ClassBuilder& AddProperty(std::string_view name, G getter, S setter) {
        detail::PushProperty<kStatic>(L_, name, cls_, std::move(getter), std::move(setter));
        detail::AddMember(L_, cls_, kStatic ? detail::kStaticPropertiesSlot : detail::kPropertiesSlot, name);
        return *this;
    }

    lua_State* L_;
    ClassInfo& cls_;
};

// An enumeration, or a set of constants, as a global table of numbers:
//   lua::EnumBuilder(L, "OperationStatus").Value("Idle", 0).Value("Success", 2);
class EnumBuilder {
public:
    EnumBuilder(lua_State* L, std::string_view name);

    template <class V>
    requires(std::is_arithmetic_v<V> || std::is_enum_v<V>) EnumBuilder& Value(std::string_view name,
                                                                              V value) {
        if constexpr (std::is_enum_v<V>)
            return Set(name, static_cast<lua_Number>(static_cast<std::underlying_type_t<V>>(value)));
        else
            return Set(name, static_cast<lua_Number>(value));
    }

private:
    EnumBuilder& Set(std::string_view name, lua_Number value);

    lua_State* L_;
    std::string name_;
};

} // namespace kx::lua
