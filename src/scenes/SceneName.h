#pragma once

#include <string>

namespace kx {

// The game's main scenes by index. ScTransition and any other index have no scene.
enum class SceneName { ScMain = 0, ScMainUI = 1, ScBattle = 2, ScLogin = 3, ScDungeon = 4, ScTransition = 5 };

// The scene name of an index ("ScLogin" for 3); empty for an index without a scene.
std::string SceneNameOf(int index);
// "Assets/Scenes/" + name + the scene-file suffix; empty for an index without a scene.
std::string ScenePathOf(int index);

} // namespace kx
