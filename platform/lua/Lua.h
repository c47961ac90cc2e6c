#pragma once

// kx::lua: the LuaJIT runtime wrapper and the binding toolkit.
//
// - LuaState: one state; runs chunks, resolves dotted global paths, protected calls with
//   tracebacks, garbage collection, close.
// - LuaFunction / LuaTable: handles to Lua values; Call / PCall / Dispose; invalid after close.
// - ClassBuilder / EnumBuilder: C++ classes, enumerations and constants as global Lua tables.
// - Converter<T>: the values that cross (numbers, strings, booleans, byte strings, vectors, maps,
//   optionals, shared and weakly held bound objects, handles, callbacks); specialise it for more.
// - LuaType<T>, FunctionTypesAt / PropertyTypesAt: the Lua types of bound members, recorded from
//   their C++ signatures for the API reference; specialise LuaType beside a Converter of your own.
//
// Everything runs on the thread that opened the state. Bound C++ functions are entered through
// one trampoline that turns C++ exceptions into Lua errors.

#include "platform/lua/ClassBuilder.h"
#include "platform/lua/Containers.h"
#include "platform/lua/Converter.h"
#include "platform/lua/Errors.h"
#include "platform/lua/Handles.h"
#include "platform/lua/Invoke.h"
#include "platform/lua/LuaState.h"
#include "platform/lua/LuaTypes.h"
#include "platform/lua/Numbers.h"
#include "platform/lua/Objects.h"
#include "platform/lua/StackGuard.h"
