/*
 * Shows an optional logo splash and then a notice at boot, both through the one handle
 * healthTipsWnd. With the splash, a frame task waits, closes the logo window and only then builds
 * the notice; without it the notice comes at once. The stored callback runs when the notice's
 * animation completes.
 */
#include "src/ui/startup/HealthTipsView.h"

#include "platform/kelp/GLoader.h"
#include "src/ui/ExUIPackage.h"
#include "src/ui/startup/StartUpWindow.h"

namespace kx {

namespace {

constexpr const char* kAnimation = "ani_health_tips";

kelp::Ref<kelp::Transition> AnimationOf(const kelp::Ref<kelp::Window>& window) {
    // A missing window or content pane gives an empty handle instead of a null dereference.
    auto* w = window.Get();
    auto* pane = w ? w->contentPane().Get() : nullptr;
    return pane ? pane->GetTransition(kAnimation) : kelp::Ref<kelp::Transition>();
}

} // namespace

void HealthTipsView::OnInit() {
    ExUIPackage::LoadPackage(kPackageName);
}

void HealthTipsView::StartHealth(std::function<void()> act, bool isSplash) {
    callback = std::move(act);
    if (isSplash) {
        StartSplash();
        return;
    }
    OnInit();
    ShowHealthTips();
}

void HealthTipsView::StartSplash() {
    OnInit();
    if (!healthTipsWnd) {
        healthTipsWnd = CreateStartUpWindow(kPackageName, kSplashComponent);
        if (auto loader = PaneChild<kelp::GLoader>(healthTipsWnd, "loader")) loader->SetURL(kLogoUrl);
    }
    // Kept like the notice's, but the logo does not animate.
    viewAni = AnimationOf(healthTipsWnd);
    if (auto* w = healthTipsWnd.Get()) w->Show();
    StartTask(HealthTipsAfterSplash());
}

engine::FrameTask HealthTipsView::HealthTipsAfterSplash() {
    co_await engine::WaitForSecondsRealtime(kSplashSeconds);
    StartHealthTips();
}

void HealthTipsView::StartHealthTips() {
    // Closing also clears the handle; otherwise ShowHealthTips would find a window and keep the
    // logo's content instead of making the notice.
    CloseStartUpWindow(healthTipsWnd);
    ShowHealthTips();
}

void HealthTipsView::ShowHealthTips() {
    if (!healthTipsWnd) healthTipsWnd = CreateStartUpWindow(kPackageName, kHealthTipsComponent);
    txtHealthTips = PaneChild<kelp::GTextField>(healthTipsWnd, "txtHealthTips");
    if (auto* text = txtHealthTips.Get()) text->SetText(kHealthTipsText);
    if (auto* w = healthTipsWnd.Get()) w->Show();
    viewAni = AnimationOf(healthTipsWnd);
    if (auto* ani = viewAni.Get())
        ani->Play([this] {
            if (callback) callback();
        });
}

void HealthTipsView::OnDestroy() {
    // The window goes first because its content was made from the package released next.
    CloseStartUpWindow(healthTipsWnd);
    ExUIPackage::UnloadPackage(kPackageName, false);
}

} // namespace kx
