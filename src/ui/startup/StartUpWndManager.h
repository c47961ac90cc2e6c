#pragma once

#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/Window.h"

#include <functional>
#include <optional>
#include <string>

namespace kx {

// The windows of the content update: progress, tip with a retry button, error detail and update
// confirmation. Each is made on first use and reused. Main thread only.
class StartUpWndManager {
public:
    static constexpr const char* kPackageName = "游戏更新";
    static constexpr const char* kUpdateComponent = "资源更新界面";
    static constexpr const char* kTipComponent = "更新提示界面";
    static constexpr const char* kErrorComponent = "错误信息界面";
    static constexpr const char* kUpdateTipComponent = "更新确认界面";
    static constexpr const char* kLoadingBgUrl = "LocalRes/Loading.png";

    kelp::Ref<kelp::Window> updateWnd;
    kelp::Ref<kelp::GProgressBar> ProgressValue;
    kelp::Ref<kelp::GTextField> txtTipsValue;
    kelp::Ref<kelp::Window> tipWnd;
    kelp::Ref<kelp::Window> updateTipWnd;
    kelp::Ref<kelp::Window> errorWnd;

    StartUpWndManager() = default;
    // The windows' click handlers refer to this object, so they go with it.
    ~StartUpWndManager() { OnDestroy(); }
    StartUpWndManager(const StartUpWndManager&) = delete;
    StartUpWndManager& operator=(const StartUpWndManager&) = delete;

    // Adds the package.
    void OnInit();
    // Closes and forgets the windows (the package stays).
    void OnDestroy();

    // Shows the progress window with the bar at 0.
    void StartUpdateLoading();
    // Status text: sShowText (the tip "doing_update" when null) followed by downdLoadInfo when
    // given; the bar shows nStep (0 to 100).
    void UpdateLoadingProgress(int nStep, const std::optional<std::string>& sShowText,
                               const std::optional<std::string>& downdLoadInfo = std::nullopt);
    // The tip window: "Btn_Sure" (titled btnStr) hides it and calls sureCall; "Btn_Tip" shows
    // errorStr in the error window; page 1 of "Ctrl_ExistError" when errorStr is not empty.
    void ShowTipWnd(const std::string& tipStr, const std::string& btnStr, std::function<void()> sureCall,
                    const std::string& errorStr);
    void OnHideTip();
    void ShowErrorWnd(const std::string& errorTxt);
    void OnHideErrorWnd();
    void ShowUpdateTipView(const std::string& noticeStr, std::function<void()> sureCall);
    void HideUpdateTipView();
};

} // namespace kx
