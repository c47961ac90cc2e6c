#include "platform/lua/Invoke.h"

#include <utility>

namespace kx::lua::detail {

namespace {

int CollectBox(lua_State* L) {
    auto* header = static_cast<BoxHeader*>(lua_touserdata(L, 1));
    if (header && header->destroy) std::exchange(header->destroy, nullptr)(header);
    return 0;
}

} // namespace

std::string ArgumentTypes(lua_State* L, int first) {
    std::string types;
    for (int i = first; i <= lua_gettop(L); ++i) {
        if (!types.empty()) types += ", ";
        types += TypeNameAt(L, i);
    }
    return types;
}

void PushBoxMetatable(lua_State* L) {
    if (luaL_newmetatable(L, "kx.lua.box")) {
        lua_pushcfunction(L, &Trampoline<&CollectBox>);
        lua_setfield(L, -2, "__gc");
    }
}

} // namespace kx::lua::detail

namespace kx::lua {

const FunctionTypes* FunctionTypesAt(lua_State* L, int idx) {
    if (!lua_iscfunction(L, idx) || !lua_getupvalue(L, idx, 1)) return nullptr;
    const detail::BoxHeader* box = nullptr;
    if (lua_type(L, -1) == LUA_TUSERDATA && lua_objlen(L, -1) >= sizeof(detail::BoxHeader))
        box = static_cast<const detail::BoxHeader*>(lua_touserdata(L, -1));
    lua_pop(L, 1);
    return box && box->magic == detail::BoxHeader::kMagic ? box->types : nullptr;
}

} // namespace kx::lua
