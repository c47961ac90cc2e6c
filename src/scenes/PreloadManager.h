#pragma once

#include "platform/engine/Behaviour.h"
#include "src/resources/Asset.h"
#include "src/scenes/IProgressBar.h"

#include <memory>
#include <string>
#include <vector>

namespace kx {

// An optional presenter placed in a scene: shows download and scene-loading progress on its bar.
class PreloadManager : public engine::Behaviour {
public:
    static inline engine::Ref<PreloadManager> Instance;

    std::string nextScene = "ScMain.scene";
    std::shared_ptr<IProgressBar> progressBar;
    bool sceneLoading = false;
    // Handles kept loaded while the presenter lives; released at its destruction.
    std::vector<Asset::Ptr> Assets;

    void SetSceneLoading();
    void EndSceneLoading();
    // Loads nextScene in single mode.
    void Loading();

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetVisible(bool visible);
    engine::FrameTask LoadNextScene();

    int m_sceneLoaded = 0;
    bool m_visible = false;
};

} // namespace kx
