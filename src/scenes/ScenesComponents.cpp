/*
 * Registers the component types under their string names and hands InstallSceneHooks to the
 * load-time runner, which is what connects the scene factory and scene pass to the content
 * package.
 */
#include "src/scenes/ScenesComponents.h"

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/RunAtLoad.h"
#include "src/scenes/LevelManager.h"
#include "src/scenes/PreloadManager.h"
#include "src/scenes/SceneHooks.h"
#include "src/scenes/SceneLoader.h"

namespace kx {

void RegisterScenesComponents() {
    engine::ComponentRegistry::Register<LevelManager>("LevelManager");
    engine::ComponentRegistry::Register<PreloadManager>("PreloadManager");
    engine::ComponentRegistry::Register<SceneLoader>("SceneLoader");
    engine::RunAtLoad::Register(&InstallSceneHooks);
}

} // namespace kx
