/*
 * Builds the Lua tables behind each bound class and answers lookups on its objects and class
 * table. OpenClass makes one metatable per class, kept in the registry under the address of its
 * ClassInfo, with numbered slots for methods, properties, static properties and the class table.
 * AddMember fills those slots, and Inherit copies a base's entries into a derived class, so a base
 * has to be complete before its subclasses are opened. Two further registry tables record
 * registration order and late additions for BoundClasses.
 */
#include "platform/lua/ClassBuilder.h"

#include "platform/lua/StackGuard.h"

#include <cstdio>
#include <new>
#include <stdexcept>

namespace kx::lua::detail {

namespace {

// Gives null for nil, which callers use as "no such property". The type is not checked, so the
// value must come from a property table or be tested beforehand.
const PropertyBox* PropertyAt(lua_State* L, int idx) {
    return static_cast<const PropertyBox*>(static_cast<BoxHeader*>(lua_touserdata(L, idx)));
}

// Only real strings go through lua_tostring, since it would turn a number on the stack into a
// string in place.
std::string KeyName(lua_State* L, int idx) {
    return lua_type(L, idx) == LUA_TSTRING ? lua_tostring(L, idx) : "<" + TypeNameAt(L, idx) + ">";
}

// (object, property box): the property's value.
int GetProperty(lua_State* L) {
    // The Lua lookup function calls this with the object first, so the object is already at index
    // 1, where the accessor expects it.
    const PropertyBox* property = PropertyAt(L, 2);
    return property->get(L, *property);
}

// obj[key] is looked up by a Lua function: the JIT compiler traces through it, so a method call
// costs little more than the call itself. Unknown keys read as nil.
constexpr std::string_view kIndexFactory = R"(
    local methods, properties, get = ...
    return function(object, key)
        local method = methods[key]
        if method ~= nil then return method end
        local property = properties[key]
        if property ~= nil then return get(object, property) end
    end
)";

// The chunk is compiled once per state and kept in the registry. It is pushed without being run;
// CreateClass calls it once for each class.
void PushIndexFactory(lua_State* L) {
    lua_getfield(L, LUA_REGISTRYINDEX, "kx.lua.indexfactory");
    if (!lua_isnil(L, -1)) return;
    lua_pop(L, 1);
    luaL_loadbuffer(L, kIndexFactory.data(), kIndexFactory.size(), "=kx.lua.index");
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, "kx.lua.indexfactory");
}

// obj[key] = value: (object, key, value); upvalue: properties.
int InstanceNewIndex(lua_State* L) {
    // The lookup consumes a copy, so the key itself stays at index 2 for the error message.
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    const PropertyBox* property = PropertyAt(L, -1);
    if (!property) throw Error(TypeNameAt(L, 1) + " has no property '" + KeyName(L, 2) + "'");
    // Drops the box so that the new value is on top, as the setter requires. The property table
    // still holds the box, so it cannot be collected meanwhile.
    lua_settop(L, 3);
    property->set(L, *property);
    return 0;
}

// Class[key]: (class table, key); upvalues: static properties, the base's class table or nil.
// Static functions are inherited, constructors are not.
int StaticIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    if (const PropertyBox* property = PropertyAt(L, -1)) {
        lua_settop(L, 2);
        return property->get(L, *property);
    }
    // A derived class without its own constructor reads New as nil; passing it on to the base
    // would build an object of the wrong class.
    const bool isConstructor = lua_type(L, 2) == LUA_TSTRING && std::string_view(lua_tostring(L, 2)) == "New";
    if (!lua_istable(L, lua_upvalueindex(2)) || isConstructor) {
        lua_pushnil(L);
        return 1;
    }
    lua_pushvalue(L, 2);
    // Not a raw read, so the base's own __index runs and the search goes on up the chain.
    lua_gettable(L, lua_upvalueindex(2));
    return 1;
}

// Class[key] = value: static properties are set, anything else is stored in the table.
int StaticNewIndex(lua_State* L) {
    lua_pushvalue(L, 2);
    lua_rawget(L, lua_upvalueindex(1));
    const PropertyBox* property = PropertyAt(L, -1);
    lua_settop(L, 3);
    // The raw store keeps this metamethod from calling itself. Once stored, the key is an ordinary
    // entry and later writes to it no longer come here.
    if (property)
        property->set(L, *property);
    else
        lua_rawset(L, 1);
    return 0;
}

int CollectObject(lua_State* L) {
    Object* object = static_cast<ObjectHeader*>(lua_touserdata(L, 1))->object;
    // A DeadObject takes the place of the destroyed one, so a finalizer that runs later and still
    // reaches this userdata finds a constructed object.
    object->~Object();
    new (object) DeadObject;
    return 0;
}

int EqualObjects(lua_State* L) {
    const ClassInfo* cls = nullptr;
    const Object* a = ObjectAt(L, 1, cls);
    const Object* b = ObjectAt(L, 2, cls);
    // Two userdata are equal when they stand for the same C++ object. A null identity matches
    // nothing here, though Lua treats a userdata as equal to itself without calling this.
    lua_pushboolean(L, a && b && a->Identity() && a->Identity() == b->Identity());
    return 1;
}

int ObjectToString(lua_State* L) {
    const ClassInfo* cls = nullptr;
    const Object* object = ObjectAt(L, 1, cls);
    if (!object) return luaL_error(L, "not a bound object");
    if (const void* identity = object->Identity())
        lua_pushfstring(L, "%s: %p", cls->name.c_str(), identity);
    else
        lua_pushfstring(L, "%s: destroyed", cls->name.c_str());
    return 1;
}

constexpr const char* kBoundKey = "kx.lua.boundclasses"; // cls, in the order first registered
constexpr const char* kLateKey = "kx.lua.extendedlate";  // [cls] = true

void PushRecordTable(lua_State* L, const char* key) {
    lua_getfield(L, LUA_REGISTRYINDEX, key);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushvalue(L, -1);
    lua_setfield(L, LUA_REGISTRYINDEX, key);
}

// Notes a class's first registration, or a reopening after a class derived from it was
// registered (that class took over the members as they were then).
void RecordOpen(lua_State* L, const ClassInfo& cls, bool reopened) {
    PushRecordTable(L, kBoundKey);
    const int count = static_cast<int>(lua_objlen(L, -1));
    if (!reopened) {
        lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
        lua_rawseti(L, -2, count + 1);
        lua_pop(L, 1);
        return;
    }
    // Looks for another registered class that derives from this one. If Base and Derived are
    // registered and Base is then reopened, Base is marked; reopening Derived alone marks nothing.
    // The class itself is left out of the comparison.
    bool derivedBound = false;
    for (int i = 1; i <= count && !derivedBound; ++i) {
        lua_rawgeti(L, -1, i);
        const auto* other = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
        lua_pop(L, 1);
        derivedBound = other != &cls && IsA(other, &cls);
    }
    lua_pop(L, 1);
    if (!derivedBound) return;
    PushRecordTable(L, kLateKey);
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
    lua_pushboolean(L, 1);
    lua_rawset(L, -3);
    lua_pop(L, 1);
}

// Metamethods shared by every class; __eq must be the very same function for Lua 5.1 to call it
// on objects of two different classes.
void SetSharedMetamethod(lua_State* L, const char* event, lua_CFunction function) {
    const std::string key = std::string("kx.lua.object") + event;
    lua_getfield(L, LUA_REGISTRYINDEX, key.c_str());
    if (lua_isnil(L, -1)) {
        lua_pop(L, 1);
        lua_pushcfunction(L, function);
        lua_pushvalue(L, -1);
        lua_setfield(L, LUA_REGISTRYINDEX, key.c_str());
    }
    lua_setfield(L, -2, event);
}

// Leaves just the slot's table on the stack. The class must already have its metatable.
void PushClassTable(lua_State* L, const ClassInfo& cls, ClassSlot slot) {
    PushMetatable(L, &cls);
    lua_rawgeti(L, -1, slot);
    lua_remove(L, -2);
}

// The class table: an existing global table of that name is reused.
void PushNewClassTable(lua_State* L, const ClassInfo& cls) {
    // Raw access keeps a metatable on the globals table from interfering with the lookup or the
    // store.
    lua_pushlstring(L, cls.name.data(), cls.name.size());
    lua_rawget(L, LUA_GLOBALSINDEX);
    if (lua_istable(L, -1)) return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushlstring(L, cls.name.data(), cls.name.size());
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_GLOBALSINDEX);
}

void CreateClass(lua_State* L, const ClassInfo& cls, const ClassInfo* base) {
    lua_newtable(L); // metatable
    const int meta = lua_gettop(L);
    for (const ClassSlot slot : {kMethodsSlot, kPropertiesSlot, kStaticPropertiesSlot}) {
        lua_newtable(L);
        lua_rawseti(L, meta, slot);
    }
    PushNewClassTable(L, cls);
    lua_rawseti(L, meta, kClassTableSlot);

    // The factory returns the __index function with both tables captured by reference, so members
    // added later are found without rebuilding it.
    PushIndexFactory(L);
    lua_rawgeti(L, meta, kMethodsSlot);
    lua_rawgeti(L, meta, kPropertiesSlot);
    lua_pushcfunction(L, &Trampoline<&GetProperty>);
    lua_call(L, 3, 1);
    lua_setfield(L, meta, "__index");
    lua_rawgeti(L, meta, kPropertiesSlot);
    lua_pushcclosure(L, &Trampoline<&InstanceNewIndex>, 1);
    lua_setfield(L, meta, "__newindex");
    SetSharedMetamethod(L, "__gc", &Trampoline<&CollectObject>);
    SetSharedMetamethod(L, "__eq", &Trampoline<&EqualObjects>);
    SetSharedMetamethod(L, "__tostring", &Trampoline<&ObjectToString>);

    lua_rawgeti(L, meta, kClassTableSlot);
    lua_newtable(L); // the class table's metatable
    lua_rawgeti(L, meta, kStaticPropertiesSlot);
    // The base's class table becomes the second upvalue of StaticIndex; nil there ends the search.
    if (base)
        PushClassTable(L, *base, kClassTableSlot);
    else
        lua_pushnil(L);
    lua_pushcclosure(L, &Trampoline<&StaticIndex>, 2);
    lua_setfield(L, -2, "__index");
    lua_rawgeti(L, meta, kStaticPropertiesSlot);
    lua_pushcclosure(L, &Trampoline<&StaticNewIndex>, 1);
    lua_setfield(L, -2, "__newindex");
    lua_setmetatable(L, -2);
    lua_pop(L, 1);

    // The address is the key, so the ClassInfo must stay in place for as long as the state is
    // used.
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(&cls));
    lua_pushvalue(L, meta);
    lua_rawset(L, LUA_REGISTRYINDEX);
    lua_pop(L, 1);
}

// Copies the entries of the base's table `slot` that the class's table lacks.
void Inherit(lua_State* L, const ClassInfo& cls, const ClassInfo& base, ClassSlot slot) {
    // The class's own entries win, so overrides survive. Property boxes are shared and not cloned,
    // so errors about an inherited property name the base class. The class table is not copied,
    // because StaticIndex searches the base at each lookup.
    PushClassTable(L, cls, slot);
    PushClassTable(L, base, slot);
    lua_pushnil(L);
    while (lua_next(L, -2)) {
        lua_pushvalue(L, -2);
        lua_rawget(L, -5);
        const bool defined = !lua_isnil(L, -1);
        lua_pop(L, 1);
        if (defined) {
            lua_pop(L, 1);
            continue;
        }
        // A second copy of the key goes below the value: the store uses up one, and lua_next needs
        // the other to continue.
        lua_pushvalue(L, -2);
        lua_insert(L, -2);
        lua_rawset(L, -5);
    }
    lua_pop(L, 2);
}

} // namespace

void ThrowPropertyError(const PropertyBox& box, const ArgError& e) {
    // Position 0 is the object and other positions are the value. A destroyed object keeps its own
    // message; a wrong value for progress reads "bad value for property 'progress' of Operation"
    // with the cause in brackets.
    if (e.position == 0 && e.destroyed) throw Error(e.what());
    throw Error("bad " + std::string(e.position == 0 ? "object" : "value") + " for property '" + box.name +
                "' of " + box.className + " (" + e.what() + ")");
}

void ThrowNoAccess(const PropertyBox& box, const char* what) {
    throw Error("property '" + box.name + "' of " + box.className + " is " + what);
}

void OpenClass(lua_State* L, const ClassInfo& cls, const ClassInfo* base) {
    KX_LUA_STACK_GUARD(L);
    // Checked before anything is created, so a wrong registration order leaves no half-made class
    // behind.
    if (base && !HasMetatable(L, base))
        throw std::logic_error("register the Lua class " + base->name + " before " + cls.name);
    const bool reopened = HasMetatable(L, &cls);
    if (!reopened) CreateClass(L, cls, base);
    RecordOpen(L, cls, reopened);
    // This runs on reopening too, so a derived class opened again picks up base members added
    // since, while entries it already has stay as they are.
    if (base)
        for (const ClassSlot slot : {kMethodsSlot, kPropertiesSlot, kStaticPropertiesSlot})
            Inherit(L, cls, *base, slot);
}

void AddMember(lua_State* L, const ClassInfo& cls, ClassSlot slot, std::string_view name) {
    PushClassTable(L, cls, slot);
    lua_pushlstring(L, name.data(), name.size());
    // The value was on top at entry and now lies below the table and the name. The final pop
    // removes it together with the table. A member of the same name, inherited or not, is
    // replaced.
    lua_pushvalue(L, -3);
    lua_rawset(L, -3);
    lua_pop(L, 2);
}

} // namespace kx::lua::detail

namespace kx::lua {

std::vector<ClassRecord> BoundClasses(lua_State* L) {
    KX_LUA_STACK_GUARD(L);
    std::vector<ClassRecord> classes;
    detail::PushRecordTable(L, detail::kBoundKey);
    detail::PushRecordTable(L, detail::kLateKey);
    const int count = static_cast<int>(lua_objlen(L, -2));
    for (int i = 1; i <= count; ++i) {
        lua_rawgeti(L, -2, i);
        const auto* cls = static_cast<const ClassInfo*>(lua_touserdata(L, -1));
        // Swaps the class pointer for its entry in the late table; a missing entry is nil and
        // reads as false.
        lua_rawget(L, -2);
        classes.push_back({cls, lua_toboolean(L, -1) != 0});
        lua_pop(L, 1);
    }
    lua_pop(L, 2);
    return classes;
}

const PropertyTypes* PropertyTypesAt(lua_State* L, int idx) {
    // Property boxes are the only boxes kept in tables; they share the boxes' metatable.
    idx = AbsIndex(L, idx);
    if (lua_type(L, idx) != LUA_TUSERDATA || !lua_getmetatable(L, idx)) return nullptr;
    detail::PushBoxMetatable(L);
    const bool box = lua_rawequal(L, -1, -2) != 0;
    lua_pop(L, 2);
    // A block smaller than PropertyBox cannot hold one, so it is refused before the cast.
    if (!box || lua_objlen(L, idx) < sizeof(detail::PropertyBox)) return nullptr;
    return detail::PropertyAt(L, idx)->types;
}

EnumBuilder::EnumBuilder(lua_State* L, std::string_view name) : L_(L), name_(name) {
    lua_pushlstring(L_, name_.data(), name_.size());
    lua_rawget(L_, LUA_GLOBALSINDEX);
    const bool exists = lua_istable(L_, -1);
    lua_pop(L_, 1);
    // An existing table is kept, so several builders can add to one name; a global of another type
    // is replaced.
    if (exists) return;
    lua_pushlstring(L_, name_.data(), name_.size());
    lua_newtable(L_);
    lua_rawset(L_, LUA_GLOBALSINDEX);
}

// Fetches the table by its global name on each call, so that global must still be a table. A
// repeated name overwrites the earlier value.
EnumBuilder& EnumBuilder::Set(std::string_view name, lua_Number value) {
    lua_pushlstring(L_, name_.data(), name_.size());
    lua_rawget(L_, LUA_GLOBALSINDEX);
    lua_pushlstring(L_, name.data(), name.size());
    lua_pushnumber(L_, value);
    lua_rawset(L_, -3);
    lua_pop(L_, 1);
    return *this;
}

} // namespace kx::lua
