#pragma once
// The demo application's native module (libkxdemo.so, named by the demo's app.json): the runner
// opens it and calls its KxAppModuleMain, which adds the module below to the shell's list.
#include "platform/lua/LuaApi.h"

namespace kx::demo {

// "DemoClock".
void RegisterDemoComponents();
// `DemoApp`.
void BindDemoLua(lua_State* L);

} // namespace kx::demo
