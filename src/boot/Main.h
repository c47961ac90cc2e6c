#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Ref.h"

#include <functional>
#include <string_view>

namespace kx {

// The application's main line after Startup: application-wide settings, the health notice,
// then, once its delay has passed, the application facade's managers and the login scene.
// Lives on "GameManager" for the whole run.
class Main : public engine::Behaviour {
public:
    static constexpr std::string_view kLoginScene = "Assets/Scenes/ScLogin";
    static constexpr std::string_view kSplashFile = "Splash.png";
    static constexpr float kNoticeSeconds = 1.5f;
    static constexpr float kSplashAndNoticeSeconds = 3.0f;
    static constexpr int32_t kDesignWidth = 1080;
    static constexpr int32_t kDesignHeight = 1920;

    // Hosts the health notice until the login scene has loaded.
    engine::Ref<engine::GameObject> _startUpViewGO;
    float _healthTipsShowTime = 3;
    // The health notice has finished its animation.
    bool _bhealthTips = false;

    void GameStartUp();
    // Waits delayTime seconds of real time, then runs action (when set).
    engine::FrameTask DelayAction(std::function<void()> action, float delayTime);
    engine::FrameTask InitGameConfig();
    engine::FrameTask LoadNextScene();
    engine::FrameTask DownLoadFinish();
    void CheckUpdate();
    void onSceneInitFinish(int32_t mapID);
    void onSceneReLoading(int32_t /*mapID*/) {}
    void onLoadingStep(int32_t /*mapID*/, int32_t /*step*/) {}

protected:
    void Awake() override;

private:
    void ConfigureCrashReports();
    void AfterNotice();
};

} // namespace kx
