/*
 * Shows download and scene-loading progress on an optional bar. Update polls the static state of
 * Download and Scene each frame, while SetSceneLoading and the scene-loaded signal switch the
 * scene phase on and off. Visibility goes through SetVisible, which remembers the last state.
 */
#include "src/scenes/PreloadManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/FieldVisitor.h"
#include "src/content/Download.h"
#include "src/scenes/Scene.h"
#include "src/util/text/Text.h"

namespace kx {

void PreloadManager::VisitFields(engine::FieldVisitor& visitor) {
    Behaviour::VisitFields(visitor);
    visitor.Field("nextScene", nextScene);
}

void PreloadManager::Awake() {
    Instance = this;
    m_sceneLoaded = Scene::onSceneLoaded.Connect([this](Scene&) { EndSceneLoading(); });
    engine::DontDestroyOnLoad(engine::GameObject::Create("GameManager"));
}

void PreloadManager::OnDestroy() {
    // The connected lambda captures `this`, so it must be disconnected before the object goes
    // away.
    Scene::onSceneLoaded.Disconnect(m_sceneLoaded);
    for (const auto& asset : Assets)
        asset->Release();
    Assets.clear();
    // A presenter that woke later may have taken over `Instance`; its reference must survive this
    // one's destruction.
    if (Instance == this) Instance = nullptr;
}

void PreloadManager::Update() {
    if (!progressBar) return;
    // Downloads take precedence over scene progress when both are running.
    if (Download::Working()) {
        const uint64_t downloaded = Download::TotalDownloadedBytes();
        const uint64_t total = Download::TotalSize();
        SetVisible(true);
        progressBar->SetMessage("资源下载中..." + text::FormatBytes(downloaded) + "/" +
                                text::FormatBytes(total) + "(速度 " +
                                text::FormatBytes(Download::TotalBandwidth) + "/s)");
        // The total can be 0, so division is guarded; 25 of 100 bytes gives 0.25.
        progressBar->SetProgress(total > 0 ? static_cast<float>(downloaded) / static_cast<float>(total)
                                           : 0.0f);
    } else if (sceneLoading && Scene::current) {
        const float progress = Scene::current->progress;
        progressBar->SetMessage("加载游戏场景... " + text::FormatF(progress * 100, 2) + "%");
        progressBar->SetProgress(progress);
    }
}

void PreloadManager::SetSceneLoading() {
    sceneLoading = true;
    SetVisible(true);
}

void PreloadManager::EndSceneLoading() {
    sceneLoading = false;
    SetVisible(false);
}

void PreloadManager::SetVisible(bool visible) {
    // Update asks for visibility every frame during a download, so unchanged requests return early
    // and avoid repeated log lines and bar calls.
    if (visible == m_visible) return;
    m_visible = visible;
    engine::Debug::Log("[PreloadManager] SetVisible " + std::string(text::FormatBool(visible)));
    if (progressBar) progressBar->SetVisible(visible);
}

void PreloadManager::Loading() {
    StartTask(LoadNextScene());
}

engine::FrameTask PreloadManager::LoadNextScene() {
    // The empty callback leaves completion to onSceneLoaded, which Awake has subscribed to.
    auto scene = Scene::LoadAsync(nextScene, {}, false);
    co_await scene;
}

} // namespace kx
