/*
 * Loads content bundles by name and shares one object per name through Cache. LoadInternal picks
 * the kind of bundle from the platform and the resolved path, and OnUpdate then polls the pending
 * request until FinishWith stores the opened bundle or reports an error. A DownloadBundle first
 * saves the file and then opens it from disk. Bundles no longer used wait in Unused until
 * UpdateUnused unloads them and drops them from Cache.
 */
#include "src/content/Bundle.h"

#include "platform/engine/Application.h"
#include "platform/engine/Exceptions.h"
#include "src/content/SafeName.h"
#include "src/content/TransportPolicy.h"
#include "src/content/Versions.h"

#include <filesystem>

namespace kx {

std::shared_ptr<Bundle> Bundle::LoadInternal(const BundleInfoPtr& info, bool mustCompleteOnNextFrame) {
    if (!info) throw NullReferenceException("info");
    std::shared_ptr<Bundle> bundle;
    if (auto it = Cache.find(info->name); it != Cache.end()) {
        bundle = it->second;
    } else {
        // The web player is checked first, whatever the URL. An empty DownloadURL needs its own
        // branch because every string starts with the empty string, so the prefix test would turn
        // each bundle into a download.
        auto pathOrURL = Versions::GetBundlePathOrURL(info->name);
        if (engine::Application::platform() == engine::RuntimePlatform::WebGLPlayer)
            bundle = std::make_shared<WebBundle>();
        else if (Versions::DownloadURL.empty())
            bundle = std::make_shared<LocalBundle>();
        else if (pathOrURL.starts_with(Versions::DownloadURL))
            bundle = std::make_shared<DownloadBundle>();
        else
            bundle = std::make_shared<LocalBundle>();
        bundle->pathOrURL = std::move(pathOrURL);
        bundle->info = info;
        Cache.emplace(info->name, bundle);
    }
    bundle->mustCompleteOnNextFrame = mustCompleteOnNextFrame;
    bundle->Load();
    // Applies to cached bundles too, so a LocalBundle still opening from an earlier asynchronous
    // request is completed here.
    if (mustCompleteOnNextFrame) bundle->LoadImmediate();
    return bundle;
}

void Bundle::UpdateUnused() {
    DrainUnused(Unused, [](const std::shared_ptr<Bundle>& bundle) {
        // Retained again meanwhile: it stays loaded.
        if (bundle->reference.count > 0) return;
        bundle->Unload();
        // The entry is erased only while it still refers to this very object; another bundle
        // cached under the same name stays.
        if (auto it = Cache.find(bundle->info->name); it != Cache.end() && it->second == bundle)
            Cache.erase(it);
    });
}

void Bundle::OnUnload() {
    if (!assetBundle) return;
    // Passing true also destroys the objects loaded from the bundle, so none of them may be used
    // afterwards.
    assetBundle->Unload(true);
    assetBundle.reset();
}

void Bundle::OnUnused() {
    Unused.push_back(std::static_pointer_cast<Bundle>(shared_from_this()));
}

bool Bundle::CheckName() {
    if (IsSafeRelativeName(info->name)) return true;
    Finish("Invalid bundle name \"" + info->name + "\"");
    return false;
}

// An empty error string marks success. Asking for the bundle before the request is done completes
// the open at once, which LocalBundle::LoadImmediate relies on.
void Bundle::FinishWith(const std::shared_ptr<ContentBundleRequest>& finished) {
    assetBundle = finished->assetBundle();
    Finish(assetBundle ? "" : "assetBundle == null");
}

void LocalBundle::OnLoad() {
    if (!CheckName()) return;
    request = ContentIO::Current().LoadFromFileAsync(pathOrURL);
}

void LocalBundle::OnUpdate() {
    if (status != LoadableStatus::Loading) return;
    if (!request) {
        OnLoad();
        return;
    }
    progress = request->progress();
    if (!request->isDone()) return;
    // Moving the request out empties the member before finishing, while the local keeps the
    // request alive until FinishWith returns.
    auto finished = std::move(request);
    FinishWith(finished);
}

void LocalBundle::LoadImmediate() {
    if (isDone()) return;
    if (!request) {
        Finish("request == null");
        return;
    }
    auto finished = std::move(request);
    FinishWith(finished);
}

void DownloadBundle::OnLoad() {
    if (!CheckName()) return;
    if (mustCompleteOnNextFrame) {
        Finish("A downloaded bundle cannot load at once");
        throw InvalidOperationException("DownloadBundle " + info->name +
                                        " cannot complete on the next frame");
    }
    // The callback holds only a weak reference, so a running download does not keep the bundle
    // alive, and a completion that arrives after its destruction does nothing.
    std::weak_ptr<Loadable> self = shared_from_this();
    download = Download::DownloadAsync(
        pathOrURL, Versions::GetDownloadDataPath(info->name),
        [self](Download& finished) {
            if (auto bundle = self.lock()) static_cast<DownloadBundle&>(*bundle).OnDownloaded(finished);
        },
        info->size, info->crc);
}

void DownloadBundle::OnDownloaded(Download& finished) {
    // Clearing download moves OnUpdate on from the download phase to polling the open request.
    download.reset();
    if (isDone()) return;
    if (finished.status != DownloadStatus::Success) {
        // A file that failed its checks is not opened, nor left to pass for installed content.
        std::error_code ec;
        // Only a file under the download directory is deleted, and the error_code overload keeps a
        // failed removal from throwing, so Finish is still reached.
        if (IsInsideDirectory(finished.info.savePath, Versions::DownloadDataPath))
            std::filesystem::remove(finished.info.savePath, ec);
        Finish(finished.error());
        return;
    }
    request = ContentIO::Current().LoadFromFileAsync(finished.info.savePath);
    // Replaces the recorded URL with the saved file's path for this bundle name.
    Versions::SetBundlePathOrURl(info->name, finished.info.savePath);
}

void DownloadBundle::OnUpdate() {
    if (status != LoadableStatus::Loading) return;
    if (download) {
        // The download fills the first half of the progress: 25 of 100 bytes give 0.125. An
        // unknown size of zero reports 0 rather than dividing by it.
        progress = info->size
                       ? static_cast<float>(download->downloadedBytes) / static_cast<float>(info->size) * 0.5f
                       : 0.0f;
        return; // the download's completion finishes a failed load
    }
    if (!request) return;
    progress = 0.5f + request->progress();
    if (!request->isDone()) return;
    auto opened = std::move(request);
    FinishWith(opened);
}

void WebBundle::OnLoad() {
    if (!CheckName()) return;
    if (auto refusal = TransportPolicy::Refusal(pathOrURL); !refusal.empty()) {
        Finish(refusal);
        return;
    }
    request = ContentIO::Current().GetAssetBundle(pathOrURL);
}

void WebBundle::OnUpdate() {
    if (status != LoadableStatus::Loading || !request) return;
    progress = request->progress();
    // Checked before isDone so that a failed request reports its own message instead of
    // "assetBundle == null".
    if (auto failure = request->error(); !failure.empty()) {
        request.reset();
        Finish(failure);
        return;
    }
    if (!request->isDone()) return;
    auto finished = std::move(request);
    FinishWith(finished);
}

} // namespace kx
