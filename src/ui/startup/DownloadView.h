#pragma once

#include "platform/engine/Behaviour.h"
#include "src/content/Operation.h"
#include "src/net/HTTPResponse.h"
#include "src/ui/startup/StartUpWndManager.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace kx {

class GetDownloadSize;
class DownloadVersions;

// The update screen of the login scene: asks the configuration server for the content address,
// checks the manifest "KX", downloads what is missing, clears stale downloads and then hands
// over to the Lua scripts.
class DownloadView : public engine::Behaviour {
public:
    static constexpr const char* kManifestName = "KX";
    static constexpr const char* kManifestFailedText = "更新版本信息失败，请检测网络连接后重试。";
    // Shown when the content's tip table has no text for the tip.
    static constexpr const char* kDownloadFailTip = "download_fail";
    static constexpr const char* kDownloadFailText = "资源下载失败，请检测网络连接后重试。";
    static constexpr const char* kStorageFullTip = "storage_full";
    static constexpr const char* kStorageFullText = "存储空间不足，请清理空间后重试。";
    static constexpr int kConfigTimeoutMs = 5000;

    // Whether the flow checks for content at all; the boot sets it from its build constants.
    static inline bool updateMode = true;

    std::shared_ptr<StartUpWndManager> updateLoadingManager;
    // Run when the flow has ended; the hand-over (LoadMainUI).
    std::function<void()> _updateCompleteAc;
    bool isDownNewFile = false;

    void Init(std::shared_ptr<StartUpWndManager> wndMgr, std::function<void()> ac);
    // Starts the checking task.
    void StartUpdate();
    void Quit();

    void OnResponseEvent(const HTTPResponse& response);
    // Takes a configuration reply in: its data for the scripts ("Url") and the content address.
    // The message to show instead when the server refused or the reply cannot be read.
    static std::optional<std::string> ApplyConfigReply(const std::string& body);
    void OnUpdateComplete(bool bNeedUpdate, const std::shared_ptr<Operation>& op);
    // Starts the Lua host (registered as "LuaManager", added when missing) with isDownNewFile;
    // a first start (or one without new content) goes to "GlobalFunc"."GoToLoginUI", a restart
    // removes this component; then the level manager ends its loading screen.
    void LoadMainUI();

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void RequestConfig();
    void StartCheck();
    engine::FrameTask CheckUpdate();
    void OnDownloadSize(const std::shared_ptr<GetDownloadSize>& size);
    // The tip window with the button of tip "retry"; `detail` fills its error page.
    void ShowRetry(const std::string& message, std::function<void()> retry, const std::string& detail = "");
    // The download figure: bytes so far of the total, and the speed.
    void ShowDownloadFigure(uint64_t done, uint64_t total);

    void ShowProgress(int step, std::string_view tipKey);

    engine::TaskHandle m_checkTask;
    std::shared_ptr<GetDownloadSize> m_sizeOperation;
    std::shared_ptr<DownloadVersions> m_downloadOperation;
};

} // namespace kx
