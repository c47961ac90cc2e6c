// A JSON payload handed to the scripts as a Lua value, and that value read back as JSON.
#include "src/net/JsonLua.h"

#include <lua.hpp>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static lua_State* L = luaL_newstate();
    kx::JsonPtr json = kx::ParseJson(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!json) return 0;
    try {
        kx::PushJson(L, *json);
        kx::JsonPtr back = kx::ReadJson(L, -1);
        (void)kx::JsonToText(*back);
    } catch (const std::runtime_error&) {
        // Nesting beyond the limit is refused.
    }
    lua_settop(L, 0);
    lua_gc(L, LUA_GCCOLLECT, 0);
    return 0;
}
