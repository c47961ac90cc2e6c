/*
 * Builds the messages of failed bound calls. A failed conversion is described by Expected,
 * ArgError keeps that text with the argument's position, and PushBindingError wraps it with the
 * function's name and leaves the result on the Lua stack.
 */
#include "platform/lua/Errors.h"

#include "platform/lua/ClassInfo.h"

#include <exception>

namespace kx::lua {

DestroyedError::DestroyedError(std::string_view className)
    : TypeError("Cannot use " + std::string(className) + " object after it has been destroyed") {}

std::string TypeNameAt(lua_State* L, int idx) {
    if (lua_type(L, idx) == LUA_TNONE) return "no value";
    // Comes before luaL_typename, which would only say "userdata" for a bound object.
    if (const ClassInfo* cls = detail::ClassAt(L, idx)) return cls->name;
    return luaL_typename(L, idx);
}

TypeError Expected(std::string_view what, lua_State* L, int idx) {
    return TypeError(std::string(what) + " expected, got " + TypeNameAt(L, idx));
}

namespace detail {

// Only the text of cause is kept, so its dynamic type has to be noted here.
ArgError::ArgError(int position, const TypeError& cause)
    : Error(cause.what()), position(position),
      destroyed(dynamic_cast<const DestroyedError*>(&cause) != nullptr) {}

namespace {

std::string FunctionName(lua_State* L) {
    const char* name = lua_tostring(L, lua_upvalueindex(2));
    return name ? name : "?";
}

void Push(lua_State* L, const std::string& text) {
    lua_pushlstring(L, text.data(), text.size());
}

} // namespace

void PushBindingError(lua_State* L, const ArgError& e) {
    if (e.position == 0) {
        Push(L, e.destroyed ? std::string(e.what())
                            : "calling '" + FunctionName(L) + "' on bad self (" + e.what() + ")");
        return;
    }
    // For position 2 this reads: bad argument #2 to 'f' (string expected, got nil).
    Push(L,
         "bad argument #" + std::to_string(e.position) + " to '" + FunctionName(L) + "' (" + e.what() + ")");
}

void PushBindingError(lua_State* L, const NoOverloadError& e) {
    Push(L, "no overload of '" + FunctionName(L) + "' matches the arguments (" + e.what() + ")");
}

bool IsLuaErrorInFlight() {
    // Null means "foreign exception" only inside a catch block; with nothing being handled it is
    // null as well.
    return !std::current_exception();
}

} // namespace detail
} // namespace kx::lua
