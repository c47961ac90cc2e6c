#pragma once

#include "platform/lua/LuaApi.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace kx::lua {

// Thrown by bound C++ code to raise a Lua error with this message. Any std::exception thrown by a
// bound function becomes a Lua error the same way; this type only says so in the code.
class Error : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A Lua value that does not convert to the C++ type asked for: "string expected, got nil".
class TypeError : public Error {
public:
    using Error::Error;
};

// A weakly held bound object whose target has been destroyed.
class DestroyedError : public TypeError {
public:
    explicit DestroyedError(std::string_view className);
};

// A script error seen from C++: what() is the message followed by "\nstack traceback:\n...".
class LuaException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The type of the value at idx as error messages name it: the class name of a bound object,
// "no value" past the top of the stack, else the Lua type name.
std::string TypeNameAt(lua_State* L, int idx);

// "<what> expected, got <type at idx>".
TypeError Expected(std::string_view what, lua_State* L, int idx);

namespace detail {

// A bad argument of a bound call; the trampoline adds the function's name. Position 0 is self.
class ArgError : public Error {
public:
    ArgError(int position, const TypeError& cause);
    int position;
    bool destroyed;
};

// No candidate of an overload set fits; what() lists the call's argument types.
class NoOverloadError : public Error {
public:
    using Error::Error;
};

// Push the complete message of a failed bound call, naming the function from upvalue 2.
void PushBindingError(lua_State* L, const ArgError& e);
void PushBindingError(lua_State* L, const NoOverloadError& e);

// Inside catch (...): true when the exception is a Lua error unwinding (LuaJIT raises them as
// foreign exceptions on x64), which must be rethrown untouched.
bool IsLuaErrorInFlight();

} // namespace detail
} // namespace kx::lua
