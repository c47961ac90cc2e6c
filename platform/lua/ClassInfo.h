#pragma once

#include "platform/lua/LuaApi.h"

#include <cstdint>
#include <memory>
#include <string>
#include <typeinfo>

namespace kx::lua {

// What the binding knows of a C++ class: its Lua name and its bound base class.
struct ClassInfo {
    std::string name;
    const ClassInfo* parent = nullptr;
    void* (*toParent)(void*) = nullptr; // this class's pointer → the parent's, both as void*
};

// The one ClassInfo of T (the name is the mangled type name until the class is registered).
template <class T> ClassInfo& ClassOf() {
    static ClassInfo info{typeid(T).name()};
    return info;
}

// The C++ side of every bound userdata: it holds the object shared or weakly.
class Object {
public:
    virtual ~Object() = default;
    // The object, typed as the class of its userdata; null once a weakly held object is gone.
    void* Get() const { return direct_ ? direct_ : Resolve(); }
    // The address of the complete object, to compare two userdata; null once gone.
    virtual const void* Identity() const = 0;
    // The owning pointer when the object is shared; null when it is held weakly.
    virtual const std::shared_ptr<void>* Owner() const { return nullptr; }

protected:
    explicit Object(void* direct = nullptr) : direct_(direct) {}
    // Finds the object when it is not kept directly (weak holders).
    virtual void* Resolve() const { return nullptr; }

private:
    void* direct_; // a shared object, reached without a virtual call
};

namespace detail {

// Slots of a class metatable; the string-keyed metamethods live beside them.
enum ClassSlot { kMethodsSlot = 1, kPropertiesSlot, kClassTableSlot, kStaticPropertiesSlot };

// Every bound userdata starts with this header, followed by its holder. The size check comes
// before the header is read, so any other userdata (or a light one, of size 0) is told apart safely.
struct ObjectHeader {
    static constexpr uint64_t kMagic = 0x6b782e6c75612e6fULL; // "kx.lua.o"
    uint64_t magic;
    const ClassInfo* cls;
    Object* object; // the holder that follows, as an Object
};

class SharedObject final : public Object {
public:
    SharedObject(std::shared_ptr<void> owner, const void* identity)
        : Object(owner.get()), owner_(std::move(owner)), identity_(identity) {}
    const void* Identity() const override { return identity_; }
    const std::shared_ptr<void>* Owner() const override { return &owner_; }

private:
    std::shared_ptr<void> owner_; // aliases the object as its userdata's class
    const void* identity_;
};

// What a userdata holds after its finalizer ran (a finalized userdata can still be reached from
// other finalizers while the state closes).
class DeadObject final : public Object {
public:
    const void* Identity() const override { return nullptr; }
};
static_assert(sizeof(DeadObject) == sizeof(Object), "a DeadObject replaces the Object part of any holder");

bool IsA(const ClassInfo* cls, const ClassInfo* base);
// Turns p, an object of class `from`, into a pointer to its base `to`; false when `to` is not
// `from` or one of its bases.
bool Upcast(const ClassInfo* from, const ClassInfo* to, void*& p);

// The class metatable of cls in this state: pushed (true) or nothing pushed (false).
bool PushMetatable(lua_State* L, const ClassInfo* cls);
bool HasMetatable(lua_State* L, const ClassInfo* cls);

// The bound object at idx with its class, or null when idx holds anything else.
inline Object* ObjectAt(lua_State* L, int idx, const ClassInfo*& cls) {
    auto* header = static_cast<ObjectHeader*>(lua_touserdata(L, idx));
    if (!header || lua_objlen(L, idx) < sizeof(ObjectHeader) + sizeof(Object) ||
        header->magic != ObjectHeader::kMagic)
        return nullptr;
    cls = header->cls;
    return header->object;
}
inline const ClassInfo* ClassAt(lua_State* L, int idx) {
    const ClassInfo* cls = nullptr;
    return ObjectAt(L, idx, cls) ? cls : nullptr;
}

// Classes by their C++ type, to show an object as its dynamic class.
void RegisterDynamicType(const std::type_info& type, const ClassInfo* cls);
const ClassInfo* FindDynamicType(const std::type_info& type);

} // namespace detail
} // namespace kx::lua
