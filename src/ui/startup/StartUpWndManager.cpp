/*
 * Drives the windows of the update flow through handles that are filled on first use and cleared
 * by OnDestroy. Each Show method makes its window when the handle is null, writes this call's text
 * and then shows it; the Hide methods keep the window for reuse. Fixed titles are read from
 * TipCenter only at creation, so its table has to be loaded before a window is first shown, as
 * does the package that OnInit adds.
 */
#include "src/ui/startup/StartUpWndManager.h"

#include "platform/kelp/Controller.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/GLoader.h"
#include "src/ui/ExUIPackage.h"
#include "src/ui/startup/StartUpWindow.h"
#include "src/ui/startup/TipCenter.h"

namespace kx {

namespace {

std::string Tip(std::string_view key) {
    return TipCenter::Instance().GetTipStr(key);
}

void ShowWindow(const kelp::Ref<kelp::Window>& window) {
    if (auto* w = window.Get()) w->Show();
}

void HideWindow(const kelp::Ref<kelp::Window>& window) {
    if (auto* w = window.Get()) w->Hide();
}

// Replaces the button's click handlers.
void OnClick(const kelp::Ref<kelp::GButton>& button, std::function<void()> handler) {
    if (auto* b = button.Get()) b->onClick.Set(std::move(handler));
}

void SetTitle(const kelp::Ref<kelp::GButton>& button, const std::string& title) {
    if (auto* b = button.Get()) b->SetTitle(title);
}

} // namespace

void StartUpWndManager::OnInit() {
    ExUIPackage::LoadPackage(kPackageName);
}

void StartUpWndManager::OnDestroy() {
    CloseStartUpWindow(updateWnd);
    CloseStartUpWindow(tipWnd);
    CloseStartUpWindow(updateTipWnd);
    CloseStartUpWindow(errorWnd);
}

void StartUpWndManager::StartUpdateLoading() {
    if (!updateWnd) {
        updateWnd = CreateStartUpWindow(kPackageName, kUpdateComponent);
        if (auto loader = PaneChild<kelp::GLoader>(updateWnd, "Image_Bg")) loader->SetURL(kLoadingBgUrl);
    }
    // Looked up again and reset on each call, so a retry that reuses the window starts from an
    // empty bar.
    ProgressValue = PaneChild<kelp::GProgressBar>(updateWnd, "pb");
    if (auto* pb = ProgressValue.Get()) pb->SetValue(0);
    txtTipsValue = PaneChild<kelp::GTextField>(updateWnd, "title_Value");
    ShowWindow(updateWnd);
}

void StartUpWndManager::UpdateLoadingProgress(int nStep, const std::optional<std::string>& sShowText,
                                              const std::optional<std::string>& downdLoadInfo) {
    // Null selects the default tip, while an empty string counts as given and shows no status.
    // "Loading" with the info " 3/8" reads "Loading 3/8".
    std::string text = sShowText ? *sShowText : Tip("doing_update");
    if (downdLoadInfo) text += *downdLoadInfo;
    if (auto* t = txtTipsValue.Get()) t->SetText(text);
    if (auto* pb = ProgressValue.Get()) pb->SetValue(nStep);
}

void StartUpWndManager::ShowTipWnd(const std::string& tipStr, const std::string& btnStr,
                                   std::function<void()> sureCall, const std::string& errorStr) {
    if (!tipWnd) {
        tipWnd = CreateStartUpWindow(kPackageName, kTipComponent);
        SetTextOf(PaneChild<kelp::GObject>(tipWnd, "Txt_Title"), Tip("tips"));
    }
    SetTextOf(PaneChild<kelp::GObject>(tipWnd, "Txt_Tip"), tipStr);
    auto sure = PaneChild<kelp::GButton>(tipWnd, "Btn_Sure");
    SetTitle(sure, btnStr);
    // The window is hidden before sureCall runs, so a retry that fails at once can show the tip
    // again; hiding afterwards would close that new tip.
    OnClick(sure, [this, sureCall = std::move(sureCall)] {
        OnHideTip();
        if (sureCall) sureCall();
    });
    OnClick(PaneChild<kelp::GButton>(tipWnd, "Btn_Tip"), [this, errorStr] { ShowErrorWnd(errorStr); });
    auto* pane = tipWnd ? tipWnd->contentPane().Get() : nullptr;
    // The window is reused, so the page also has to go back to 0 when this call has no error text.
    if (auto controller = pane ? pane->GetController("Ctrl_ExistError") : kelp::Ref<kelp::Controller>())
        controller->SetSelectedIndex(errorStr.empty() ? 0 : 1);
    ShowWindow(tipWnd);
}

void StartUpWndManager::OnHideTip() {
    HideWindow(tipWnd);
}

void StartUpWndManager::ShowErrorWnd(const std::string& errorTxt) {
    if (!errorWnd) {
        errorWnd = CreateStartUpWindow(kPackageName, kErrorComponent);
        SetTextOf(PaneChild<kelp::GObject>(errorWnd, "Txt_Title"), Tip("error_title"));
        // The button's title and handler do not vary between calls, so they are set only when the
        // window is made.
        auto sure = PaneChild<kelp::GButton>(errorWnd, "Btn_Sure");
        SetTitle(sure, Tip("sure"));
        OnClick(sure, [this] { OnHideErrorWnd(); });
    }
    SetTextOf(ChildAs<kelp::GObject>(PaneChild<kelp::GComponent>(errorWnd, "Com_Error"), "Txt_Content"),
              errorTxt);
    ShowWindow(errorWnd);
}

void StartUpWndManager::OnHideErrorWnd() {
    HideWindow(errorWnd);
}

void StartUpWndManager::ShowUpdateTipView(const std::string& noticeStr, std::function<void()> sureCall) {
    if (!updateTipWnd) {
        updateTipWnd = CreateStartUpWindow(kPackageName, kUpdateTipComponent);
        SetTextOf(PaneChild<kelp::GObject>(updateTipWnd, "Txt_Title"), Tip("update_title"));
        SetTitle(PaneChild<kelp::GButton>(updateTipWnd, "Btn_Sure"), Tip("sure"));
    }
    SetTextOf(PaneChild<kelp::GObject>(updateTipWnd, "Txt_Tip"), noticeStr);
    // Unlike the tip window, a click here only runs sureCall; hiding is left to HideUpdateTipView.
    // The handler is replaced on each call, so an earlier sureCall is dropped.
    OnClick(PaneChild<kelp::GButton>(updateTipWnd, "Btn_Sure"), std::move(sureCall));
    ShowWindow(updateTipWnd);
}

void StartUpWndManager::HideUpdateTipView() {
    HideWindow(updateTipWnd);
}

} // namespace kx
