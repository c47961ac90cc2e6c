#pragma once

#include "src/net/RequestArgs.h"

#include "platform/lua/Converter.h"

namespace kx {

// Reads a script value for a request: tables with their sequence part and every entry. Throws
// std::runtime_error for tables nested deeper than MAX_REQUEST_DEPTH (a table that contains
// itself, say).
inline constexpr int MAX_REQUEST_DEPTH = 32;
RequestValue ReadRequestValue(lua_State* L, int idx);

} // namespace kx

// Request values are only read from Lua.
template <> struct kx::lua::Converter<kx::RequestValue> {
    static kx::RequestValue Get(lua_State* L, int idx) { return kx::ReadRequestValue(L, idx); }
    static Match Check(lua_State*, int) { return Match::Exact; }
};
