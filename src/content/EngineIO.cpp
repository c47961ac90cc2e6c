/*
 * Adapts the engine's bundle opens and web requests to the content interfaces of this package.
 * EngineIO starts an engine request and returns it inside an adapter, which forwards state,
 * progress and error on every call and so keeps no copy that could go stale. A finished bundle
 * comes back wrapped as a ContentBundle, and ToEngineBundle unwraps it again for code that needs
 * the engine's own object.
 */
#include "src/content/EngineIO.h"

#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/WebRequest.h"

namespace kx {

namespace {

constexpr std::string_view kFileScheme = "file://";

class EngineBundle : public ContentBundle {
public:
    explicit EngineBundle(std::shared_ptr<engine::AssetBundle> bundle) : bundle(std::move(bundle)) {}
    void Unload(bool unloadAllLoadedObjects) override { bundle->Unload(unloadAllLoadedObjects); }

    // Shared ownership: the engine bundle lives at least as long as this wrapper. Destroying the
    // wrapper does not call Unload; that takes an explicit call.
    const std::shared_ptr<engine::AssetBundle> bundle;
};

// Null stays null rather than becoming an empty wrapper, so callers can test the result to see
// whether a bundle was had.
ContentBundlePtr Wrap(std::shared_ptr<engine::AssetBundle> bundle) {
    return bundle ? std::make_shared<EngineBundle>(std::move(bundle)) : nullptr;
}

// An engine bundle open as this package sees it.
class BundleOpenRequest : public ContentBundleRequest {
public:
    explicit BundleOpenRequest(std::shared_ptr<engine::AssetBundleCreateRequest> open)
        : m_open(std::move(open)) {}
    bool isDone() override { return m_open->Poll(); }
    float progress() override { return m_open->progress(); }
    std::string error() override { return m_open->error(); }
    ContentBundlePtr assetBundle() override {
        // The wrapper is kept, so repeated calls return the same object once there is one. A null
        // result is not remembered, and the next call asks again. Unlike WebBundleRequest, this
        // asks the engine without checking isDone first.
        if (!m_bundle) m_bundle = Wrap(m_open->assetBundle());
        return m_bundle;
    }

private:
    std::shared_ptr<engine::AssetBundleCreateRequest> m_open;
    ContentBundlePtr m_bundle;
};

class WebFileRequest : public ContentRequest {
public:
    explicit WebFileRequest(std::shared_ptr<engine::WebRequest> request) : m_request(std::move(request)) {}
    bool isDone() override { return m_request->isDone(); }
    float progress() override { return m_request->downloadProgress(); }
    std::string error() override { return m_request->error(); }

private:
    std::shared_ptr<engine::WebRequest> m_request;
};

class WebBundleRequest : public ContentBundleRequest {
public:
    explicit WebBundleRequest(std::shared_ptr<engine::WebRequest> request) : m_request(std::move(request)) {}
    bool isDone() override { return m_request->isDone(); }
    float progress() override { return m_request->downloadProgress(); }
    std::string error() override { return m_request->error(); }
    // Null until the fetch is done: a web bundle cannot be had at once.
    ContentBundlePtr assetBundle() override {
        if (!m_bundle && m_request->isDone()) m_bundle = Wrap(m_request->assetBundle());
        return m_bundle;
    }

private:
    std::shared_ptr<engine::WebRequest> m_request;
    ContentBundlePtr m_bundle;
};

} // namespace

std::shared_ptr<ContentBundleRequest> EngineIO::LoadFromFileAsync(const std::string& path) {
    auto file = path.starts_with(kFileScheme) ? path.substr(kFileScheme.size()) : path;
    return std::make_shared<BundleOpenRequest>(engine::AssetBundle::LoadFromFileAsync(file));
}

std::shared_ptr<ContentRequest> EngineIO::SendWebRequest(const std::string& url,
                                                         const std::string& savePath) {
    auto request = engine::WebRequest::Get(url);
    // The target file is set before SendWebRequest starts the transfer.
    request->SetDownloadFile(savePath);
    return std::make_shared<WebFileRequest>(request->SendWebRequest());
}

std::shared_ptr<ContentBundleRequest> EngineIO::GetAssetBundle(const std::string& url) {
    return std::make_shared<WebBundleRequest>(engine::WebRequest::GetAssetBundle(url)->SendWebRequest());
}

std::shared_ptr<engine::AssetBundle> ToEngineBundle(const ContentBundlePtr& bundle) {
    // The cast gives null both for a null `bundle` and for a ContentBundle of another kind, so
    // either yields null here. Otherwise the caller shares ownership with the wrapper.
    auto* engineBundle = dynamic_cast<EngineBundle*>(bundle.get());
    return engineBundle ? engineBundle->bundle : nullptr;
}

} // namespace kx
