#pragma once

#include "src/content/ContentIO.h"
#include "src/content/Download.h"
#include "src/content/Loadable.h"
#include "src/content/Manifest.h"

#include <memory>
#include <string>
#include <vector>

namespace kx {

// One bundle file opened by the engine; one item per bundle name while it is loaded.
class Bundle : public Loadable {
public:
    static inline StringMap<std::shared_ptr<Bundle>> Cache;
    static inline std::vector<std::shared_ptr<Bundle>> Unused;

    BundleInfoPtr info;
    ContentBundlePtr assetBundle;

    // Throws NullReferenceException when info is null.
    static std::shared_ptr<Bundle> LoadInternal(const BundleInfoPtr& info, bool mustCompleteOnNextFrame);
    static void UpdateUnused();

protected:
    void OnUnload() override;
    void OnUnused() override;
    // Finishes with a clear error and returns false when the bundle's name may not be joined to a root.
    bool CheckName();
    // Takes the opened bundle from a finished request and finishes.
    void FinishWith(const std::shared_ptr<ContentBundleRequest>& request);
};

// A bundle file on local storage (built in or already downloaded).
class LocalBundle : public Bundle {
public:
    std::shared_ptr<ContentBundleRequest> request;

    void LoadImmediate() override;

protected:
    void OnLoad() override;
    void OnUpdate() override;
};

// A bundle fetched from the content server into the download data path, then opened.
class DownloadBundle : public Bundle {
public:
    std::shared_ptr<Download> download;
    std::shared_ptr<ContentBundleRequest> request;

protected:
    void OnLoad() override;
    void OnUpdate() override;

private:
    void OnDownloaded(Download& finished);
};

// A bundle opened straight from its URL (web player).
class WebBundle : public Bundle {
public:
    std::shared_ptr<ContentBundleRequest> request;

protected:
    void OnLoad() override;
    void OnUpdate() override;
};

} // namespace kx
