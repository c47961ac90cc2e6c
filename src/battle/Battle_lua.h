#pragma once

#include "platform/lua/Lua.h"

namespace kx::battle {

// The battle classes for the scripts: the enumerations, TarnBattleConst, BindName, LogColor,
// UtilityHelper, the data assets and animation events (with BattleData.Load(path)),
// BattlePrefabResInfo, BattleObjectManager (AppFacade.GetManager("BattleObjectManager")),
// BattleCameraManager, UVChainLightning, BeizerLine, the entry components, WaitForTouchScreen,
// and the engine classes they hand out (Camera, LineRenderer, MeshRenderer,
// SkeletonAnimation). Bind after the engine types and the pools.
void BindBattleLua(lua_State* L);

void BindBattleConst(lua_State* L);
void BindBattleData(lua_State* L);
void BindUtilityHelper(lua_State* L);
void BindBattleObjects(lua_State* L);
void BindBattleScene(lua_State* L);

} // namespace kx::battle
