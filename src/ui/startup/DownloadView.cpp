/*
 * Drives start-up from the server's configuration reply to the Lua login screen. In update mode
 * Start calls RequestConfig, whose reply supplies the content address; StartCheck then updates the
 * manifests, OnDownloadSize decides whether anything must be fetched, and OnUpdateComplete runs
 * the completion callback, which is LoadMainUI. A failed step shows a retry window that goes back
 * to RequestConfig before the address is known and to StartCheck afterwards. Callbacks of requests
 * and operations hold a Ref to the view and do nothing once it is gone.
 */
#include "src/ui/startup/DownloadView.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/framework/AppFacade.h"
#include "src/content/Download.h"
#include "src/content/TransportPolicy.h"
#include "src/content/VersionOperations.h"
#include "src/content/Versions.h"
#include "src/net/HTTPRequest.h"
#include "src/net/JsonValue.h"
#include "src/net/UrlManager.h"
#include "src/scenes/LevelManager.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/scriptbridge/Util.h"
#include "src/ui/startup/TipCenter.h"
#include "src/util/text/Utility.h"

#include <rapidjson/document.h>

namespace kx {

namespace {

std::string Tip(std::string_view key) {
    return TipCenter::Instance().GetTipStr(key);
}

// The tip, or `fallback` when the content's tip table has no text for it.
std::string TipOr(std::string_view key, const char* fallback) {
    std::string text = Tip(key);
    return text.empty() ? std::string(fallback) : text;
}

// The tip with every "{0}" replaced by the argument.
std::string FormatTip(std::string_view key, const std::string& argument) {
    std::string text = Tip(key);
    // The search resumes after the inserted argument, so an argument that itself contains "{0}" is
    // not replaced again and cannot keep the loop going.
    for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + argument.size()))
        text.replace(at, 3, argument);
    return text;
}

UrlManager* Urls() {
    return framework::AppFacade::Instance().AddManager<UrlManager>();
}

// May return null, so callers test the result.
LevelManager* Levels() {
    return framework::AppFacade::Instance().GetManager<LevelManager>();
}

} // namespace

// A reply that cannot be read cannot carry the address either, so it is retried like a failed
// connection.
std::optional<std::string> DownloadView::ApplyConfigReply(const std::string& body) {
    rapidjson::Document reply;
    // Iterative, and bounded in depth below: the reply's values are read as text recursively.
    reply.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (reply.HasParseError() || !reply.IsObject())
        return FormatTip("connect_update_server_fail", "the reply is not a JSON object");
    if (NestsDeeperThan(reply, MAX_JSON_DEPTH))
        return FormatTip("connect_update_server_fail", "the reply is nested too deeply");
    int32_t code = 0;
    try {
        // A code that cannot be read throws, and the exception's text becomes the detail of the
        // retry message.
        code = Util::GetJsonValue<int32_t>(reply, "code");
    } catch (const std::exception& error) {
        return FormatTip("connect_update_server_fail", error.what());
    }
    if (code != 0) return FormatTip("server_error", std::to_string(code));
    // Without the content address there is nothing to check against.
    auto address = reply.FindMember("updateUrl");
    if (address == reply.MemberEnd() || !address->value.IsString() || address->value.GetStringLength() == 0)
        return FormatTip("connect_update_server_fail", "the reply has no \"updateUrl\"");
    // Nothing is stored until the code and the address have passed, so a refused reply leaves the
    // URL manager and the download address as they were. The address is already known to be a
    // non-empty string here.
    Urls()->ParseServerJson(reply);
    Versions::DownloadURL = Util::GetJsonValue<std::string>(reply, "updateUrl");
    return std::nullopt;
}

// For a view driven from outside through StartUpdate. In update mode Start replaces both values
// with its own.
void DownloadView::Init(std::shared_ptr<StartUpWndManager> wndMgr, std::function<void()> ac) {
    updateLoadingManager = std::move(wndMgr);
    _updateCompleteAc = std::move(ac);
}

void DownloadView::StartUpdate() {
    // Skips the configuration request, so the check works with whatever content address is already
    // set.
    StartCheck();
}

void DownloadView::Quit() {
    engine::Application::Quit();
}

void DownloadView::Start() {
    if (updateMode) {
        updateLoadingManager = std::make_shared<StartUpWndManager>();
        updateLoadingManager->OnInit();
        // Has to be set before the request goes out, because OnUpdateComplete hands over through
        // this callback alone.
        _updateCompleteAc = [this] { LoadMainUI(); };
        updateLoadingManager->StartUpdateLoading();
        RequestConfig();
    } else {
        LoadMainUI();
    }
    if (LevelManager* levels = Levels()) levels->RemoveLoadUi();
}

void DownloadView::ShowProgress(int step, std::string_view tipKey) {
    // Without a window manager, as when updateMode is off or after OnDestroy, progress is dropped.
    if (updateLoadingManager) updateLoadingManager->UpdateLoadingProgress(step, Tip(tipKey));
}

void DownloadView::ShowRetry(const std::string& message, std::function<void()> retry, const std::string& detail) {
    if (updateLoadingManager) updateLoadingManager->ShowTipWnd(message, Tip("retry"), std::move(retry), detail);
}

void DownloadView::RequestConfig() {
    UrlManager* urls = Urls();
    // The reply names where content comes from, so it travels under the same rule as content.
    if (auto refusal = TransportPolicy::Refusal(urls->GetGameUrl()); !refusal.empty()) {
        engine::Debug::LogError(refusal);
        ShowRetry(FormatTip("connect_update_server_fail", refusal), [this] { RequestConfig(); });
        return;
    }
    auto data = std::make_shared<HttpData>(urls->GetGameUrl());
    data->timeout = kConfigTimeoutMs;
    data->SetMethod("POST");
    data->AddPostData("action", "9");
    data->AddPostData("game_key", urls->GetGameKey());
    // The reply may arrive after the view has been destroyed, so the callback holds a Ref and
    // looks the view up again instead of capturing this.
    engine::Ref<DownloadView> self(this);
    auto request = std::make_shared<HTTPRequest>(data, [self](const HTTPResponse& response) {
        if (DownloadView* view = self.Get()) view->OnResponseEvent(response);
    });
    request->Start();
    ShowProgress(0, "request_account_server");
}

void DownloadView::OnResponseEvent(const HTTPResponse& response) {
    // Stays empty only when the reply was accepted; any text in it is the reason shown to the
    // player.
    std::optional<std::string> message;
    if (!response.error.empty()) {
        message = FormatTip("connect_update_server_fail", response.error);
    } else if (response.responseStr.empty()) {
        message = "null";
    } else {
        engine::Debug::Log("====-----Http action 9 POST jsonStr :" + response.responseStr);
        message = ApplyConfigReply(response.responseStr);
    }
    if (!message) {
        StartCheck();
        return;
    }
    // Retry repeats the whole request, since without an accepted reply there is no content address
    // to check against.
    ShowRetry(*message, [this] { RequestConfig(); });
}

void DownloadView::StartCheck() {
    // Retries and cancelled downloads come back here, perhaps while an earlier check is still
    // waiting for a frame. Stopping that one keeps two checks from running side by side.
    StopTask(m_checkTask);
    m_checkTask = StartTask(CheckUpdate());
}

engine::FrameTask DownloadView::CheckUpdate() {
    auto update = Versions::UpdateAsync({kManifestName});
    ShowProgress(0, "check_update");
    while (!update->isDone()) {
        // The manifest update fills the first half of the bar: a progress of 0.5 shows as 25.
        ShowProgress(static_cast<int>(update->progress * 0.5f * 100), "check_update");
        co_await engine::NextFrame();
    }
    ShowProgress(50, "check_update");
    if (update->status == OperationStatus::Failed) {
        ShowRetry(kManifestFailedText, [this] { StartCheck(); });
        co_return;
    }
    auto size = Versions::GetDownloadSizeAsync();
    m_sizeOperation = size;
    engine::Ref<DownloadView> self(this);
    // The result is handled in OnDownloadSize; the loop below merely keeps the progress display
    // going until the operation is done.
    size->completed.Add([self, size](Operation&) {
        if (DownloadView* view = self.Get()) view->OnDownloadSize(size);
    });
    while (!size->isDone()) {
        ShowProgress(static_cast<int>((update->progress * 0.5f + 0.5f) * 100), "enter_game");
        co_await engine::NextFrame();
    }
    ShowProgress(100, "check_update");
}

void DownloadView::OnDownloadSize(const std::shared_ptr<GetDownloadSize>& size) {
    // Told before any byte is fetched; retry checks again once the player has made room.
    if (size->status == OperationStatus::Failed) {
        engine::Debug::LogWarning("更新失败， err = " + size->error);
        ShowRetry(TipOr(kStorageFullTip, kStorageFullText), [this] { StartCheck(); }, size->error);
        return;
    }
    // An empty result means there is nothing to fetch, so start-up goes straight on and
    // isDownNewFile stays false.
    if (size->result.empty()) {
        OnUpdateComplete(false, nullptr);
        return;
    }
    auto download = Versions::DownloadAsync(size->result);
    m_downloadOperation = download;
    engine::Ref<DownloadView> self(this);
    download->completed.Add([self, download](Operation&) {
        if (DownloadView* view = self.Get()) view->OnUpdateComplete(true, download);
    });
}

void DownloadView::OnUpdateComplete(bool bNeedUpdate, const std::shared_ptr<Operation>& op) {
    // Gives null when no operation was passed, as OnDownloadSize does when nothing needs fetching.
    auto* download = dynamic_cast<DownloadVersions*>(op.get());
    // The engine's totals are gone with its batch: the pass's own sums are the last figure.
    if (download) ShowDownloadFigure(download->downloadedBytes, download->totalSize);
    if (bNeedUpdate && op && op->status == OperationStatus::Failed) {
        engine::Debug::LogWarning("更新失败， err = " + op->error);
        // A cancelled pass checks again; a failed one waits for the player, so that content that
        // cannot be fetched is never handed over and a failing server is not asked in a loop.
        if (!download || op->error == "User Cancel.") {
            StartCheck();
            return;
        }
        // A full disk gets its own message, because the player can fix it by making room; other
        // failures show the general download text.
        const bool full = download->storageFull;
        ShowRetry(full ? TipOr(kStorageFullTip, kStorageFullText) : TipOr(kDownloadFailTip, kDownloadFailText),
                  [this] { StartCheck(); }, op->error);
        return;
    }
    // Recorded before the callback runs, since LoadMainUI passes it on to the Lua host.
    isDownNewFile = bNeedUpdate;
    Versions::ClearAsync();
    if (_updateCompleteAc) _updateCompleteAc();
}

void DownloadView::LoadMainUI() {
    auto* host = framework::AppFacade::Instance().AddManager<framework::LuaManager>();
    // The login screen is opened only if the Lua host started; otherwise the view destroys itself.
    // Only the level manager is used after that, none of this view's members.
    if (host->InitStart(isDownNewFile, ScriptEntries::Startup))
        Util::SafeCall(ScriptEntries::GoToLoginUI);
    else
        engine::Destroy(this);
    if (LevelManager* levels = Levels()) levels->UnDoLoading();
}

void DownloadView::Update() {
    // When no download is active the bar is left alone, so the last figure or a step set by
    // ShowProgress stays visible.
    if (!Download::Working()) return;
    ShowDownloadFigure(Download::TotalDownloadedBytes(), Download::TotalSize());
}

void DownloadView::ShowDownloadFigure(uint64_t done, uint64_t total) {
    if (!updateLoadingManager) return;
    // A total of 0 shows as 0 and avoids the division. The byte counts are divided as doubles
    // because integer division would give 0 until the very end: 1 of 3 bytes shows as 33.
    const int step =
        total == 0 ? 0 : static_cast<int>(static_cast<double>(done) / static_cast<double>(total) * 100);
    updateLoadingManager->UpdateLoadingProgress(step, std::nullopt,
                                                Utility::FormatBytes(done) + "/" +
                                                    Utility::FormatBytes(total) + "(速度 " +
                                                    Utility::FormatBytes(Download::TotalBandwidth) + "/s)");
}

void DownloadView::OnDestroy() {
    if (updateLoadingManager) updateLoadingManager->OnDestroy();
    // Cleared so that a later call to ShowProgress, ShowRetry or ShowDownloadFigure finds no
    // window manager and does nothing.
    updateLoadingManager = nullptr;
}

} // namespace kx
