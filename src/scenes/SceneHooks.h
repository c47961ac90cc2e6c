#pragma once

#include "platform/lua/LuaApi.h"

namespace kx {

// Plugs the scene handles into the content package: the scene factory and the scene pass.
// Runs at application load; calling it again changes nothing.
void InstallSceneHooks();

// The scripts' `LevelManager` and `SceneName`.
void BindScenes(lua_State* L);

} // namespace kx
