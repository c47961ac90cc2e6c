#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/Transition.h"
#include "platform/kelp/Window.h"

#include <functional>

namespace kx {

// The logo splash and the health-gaming notice shown at boot. The boot destroys the component
// when its delay ends; the window closes and the package is released then.
class HealthTipsView : public engine::Behaviour {
public:
    static constexpr const char* kPackageName = "健康游戏公告";
    static constexpr const char* kSplashComponent = "Splash";
    static constexpr const char* kHealthTipsComponent = "HealthTips";
    static constexpr const char* kLogoUrl = "LocalRes/Logo.png";
    static constexpr float kSplashSeconds = 1.5f;
    static constexpr const char* kHealthTipsText =
        "健康游戏忠告\n抵制不良游戏，拒绝盗版游戏\n注意自我保护，谨防受骗上当\n"
        "适度游戏益脑，沉迷游戏伤身\n合理安排时间，享受健康生活";

    kelp::Ref<kelp::Window> healthTipsWnd;
    kelp::Ref<kelp::GTextField> txtHealthTips;
    kelp::Ref<kelp::Transition> viewAni;
    // Run when the notice's animation completes.
    std::function<void()> callback;

    // Keeps `act` as the callback; the splash first when `isSplash`, else the notice at once.
    void StartHealth(std::function<void()> act, bool isSplash);
    // The logo; the notice follows 1.5 s (real time) later.
    void StartSplash();
    void StartHealthTips();
    // Adds the package.
    void OnInit();

protected:
    void OnDestroy() override;

private:
    void ShowHealthTips();
    engine::FrameTask HealthTipsAfterSplash();
};

} // namespace kx
