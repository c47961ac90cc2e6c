#pragma once

namespace kx {

// The scenes' component types ("LevelManager", "PreloadManager", "SceneLoader") and their load-time
// hook: the scene handles are plugged into the content package (InstallSceneHooks).
void RegisterScenesComponents();

} // namespace kx
