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
