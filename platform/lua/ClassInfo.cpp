/*
 * Follows the parent links of bound classes to test and convert object pointers, and looks classes
 * up by two keys. The Lua registry maps a ClassInfo's address to its metatable, separately in each
 * state, while one process-wide map leads from a C++ type to its ClassInfo.
 */
#include "platform/lua/ClassInfo.h"

#include <typeindex>
#include <unordered_map>

namespace kx::lua::detail {

namespace {
std::unordered_map<std::type_index, const ClassInfo*>& DynamicTypes() {
    static std::unordered_map<std::type_index, const ClassInfo*> types;
    return types;
}
} // namespace

bool IsA(const ClassInfo* cls, const ClassInfo* base) {
    for (; cls; cls = cls->parent)
        if (cls == base) return true;
    return false;
}

// `from` must not be null. On false, p may already have moved part of the way up, so it must not
// be used.
bool Upcast(const ClassInfo* from, const ClassInfo* to, void*& p) {
    for (; from != to; from = from->parent) {
        if (!from->parent) return false;
        if (p) p = from->toParent(p);
    }
    return true;
}

bool PushMetatable(lua_State* L, const ClassInfo* cls) {
    lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (lua_istable(L, -1)) return true;
    lua_pop(L, 1);
    return false;
}

bool HasMetatable(lua_State* L, const ClassInfo* cls) {
    if (!PushMetatable(L, cls)) return false;
    lua_pop(L, 1);
    return true;
}

void RegisterDynamicType(const std::type_info& type, const ClassInfo* cls) {
    DynamicTypes()[type] = cls;
}

const ClassInfo* FindDynamicType(const std::type_info& type) {
    const auto& types = DynamicTypes();
    const auto it = types.find(type);
    return it == types.end() ? nullptr : it->second;
}

} // namespace kx::lua::detail
