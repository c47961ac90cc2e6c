/*
 * Gives the content package its scene factory and its scene pass, leaving alone a factory that was
 * chosen before this runs.
 */
#include "src/scenes/SceneHooks.h"

#include "src/content/Versions.h"
#include "src/scenes/BundledScene.h"

namespace kx {

void InstallSceneHooks() {
    Versions::DefaultCreateScene = &BundledScene::Create;
    if (!Versions::FuncCreateScene) Versions::FuncCreateScene = Versions::DefaultCreateScene;
    Loadable::SetUnusedPass(Loadable::UnusedPass::Scenes, &Scene::UpdateScenes);
}

} // namespace kx
