#pragma once
#include "platform/engine/content/DataAsset.h"
#include "platform/skeleton/SkeletonData.h"

#include <string>

namespace kx::battle {

// The battle's component types under their names (BattlefieldEnter, DungeonEnter, MainUIEnter,
// BattleObjectManager, BattleCameraManager, UVChainLightning, BeizerLine, SkillEditorView,
// MyTileMap, NodeBehavior, EditorCopyMapConfig, NodeEditRoot), the engine's Camera,
// RectTransform and renderers, and the skeleton's; skeletal objects then load their data
// through the resource service. Safe to call more than once.
void RegisterBattleComponents();

// The data asset at an asset path, loaded through the resource service; null with an error log
// when it is missing or not a data asset.
const engine::DataAsset* LoadDataAsset(const std::string& path);
// The skeleton data of a "SkeletonData" data asset.
skeleton::SkeletonData::Ptr LoadSkeletonData(const std::string& path);

} // namespace kx::battle
