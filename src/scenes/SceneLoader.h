#pragma once

#include "platform/engine/Behaviour.h"
#include "src/scenes/Scene.h"

#include <string>

namespace kx {

// An optional trigger placed in a scene: loads `scene` in single mode when it first starts.
class SceneLoader : public engine::Behaviour {
public:
    std::string scene;
    // Above 0: the load waits 3 seconds first.
    float delay = 0;
    bool loadOnAwake = true;
    // Turns on the scene-loading display of PreloadManager.Instance.
    bool showProgress = false;
    Scene::Ptr loading;

    void Load();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;

private:
    engine::FrameTask LoadLater();
};

} // namespace kx
