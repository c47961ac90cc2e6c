#include "src/content/EngineIO.h"

#include "platform/engine/Debug.h"
#include "platform/engine/content/AssetBundle.h"
#include "platform/engine/content/WebRequest.h"

#include <fmt/format.h>

namespace kx {

namespace {

constexpr std::string_view kFileScheme = "file://";
constexpr std::string_view kJarScheme = "jar:file://";

class EngineBundle : public AssetBundle {
public:
    explicit EngineBundle(std::shared_ptr<engine::AssetBundle> bundle) : bundle(std::move(bundle)) {}
    void Unload(bool unloadAllLoadedObjects) override { bundle->Unload(unloadAllLoadedObjects); }

    const std::shared_ptr<engine::AssetBundle> bundle;
};

AssetBundlePtr Wrap(std::shared_ptr<engine::AssetBundle> bundle) {
    return bundle ? std::make_shared<EngineBundle>(std::move(bundle)) : nullptr;
}

// A zip entry (jar:file://PACKAGE!/entry) opened as a bundle: read on a content worker, or at
// once when the bundle is asked for before a worker got to it.
class PackagedBundleOpen final : public engine::ContentOperation {
public:
    static std::shared_ptr<PackagedBundleOpen> Start(std::string url) {
        std::shared_ptr<PackagedBundleOpen> op(new PackagedBundleOpen());
        op->m_url = std::move(url);
        PackagedBundleOpen* raw = op.get();
        ContentOperation::Start(op, [raw] { raw->Read(); });
        return op;
    }
    std::shared_ptr<engine::AssetBundle> assetBundle() {
        Complete();
        return m_bundle;
    }

private:
    PackagedBundleOpen() = default;

    void Read() {
        std::string_view rest = std::string_view(m_url).substr(kJarScheme.size());
        size_t bang = rest.find("!/");
        if (bang == std::string_view::npos) {
            m_openError = fmt::format("Malformed jar URL {0} (no \"!/\")", m_url);
            return;
        }
        auto package = engine::ZipReader::OpenFile(std::string(rest.substr(0, bang)), m_openError);
        auto bytes = package ? package->Read(rest.substr(bang + 2), &m_openError) : std::nullopt;
        if (bytes) m_contents = engine::BundleContents::OpenMemory(std::move(*bytes), m_openError);
        if (!m_contents) m_openError = fmt::format("{0}: {1}", m_url, m_openError);
    }

    void Finalize() override {
        if (!m_contents) {
            engine::Debug::LogError("Unable to open archive file: " + m_openError);
            Finish(m_openError);
            return;
        }
        std::string error;
        m_bundle = engine::AssetBundle::LoadFromContents(std::move(m_contents), &error);
        SetProgress(1);
        Finish(error);
    }

    std::string m_url;
    std::shared_ptr<const engine::BundleContents> m_contents; // written by the work, read after it
    std::string m_openError;
    std::shared_ptr<engine::AssetBundle> m_bundle;
};

// An engine bundle open (AssetBundleCreateRequest or PackagedBundleOpen) as this package sees it.
template <class Open> class BundleOpenRequest : public AssetBundleRequest {
public:
    explicit BundleOpenRequest(std::shared_ptr<Open> open) : m_open(std::move(open)) {}
    bool isDone() override { return m_open->Poll(); }
    float progress() override { return m_open->progress(); }
    std::string error() override { return m_open->error(); }
    AssetBundlePtr assetBundle() override {
        if (!m_bundle) m_bundle = Wrap(m_open->assetBundle());
        return m_bundle;
    }

private:
    std::shared_ptr<Open> m_open;
    AssetBundlePtr m_bundle;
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

class WebBundleRequest : public AssetBundleRequest {
public:
    explicit WebBundleRequest(std::shared_ptr<engine::WebRequest> request) : m_request(std::move(request)) {}
    bool isDone() override { return m_request->isDone(); }
    float progress() override { return m_request->downloadProgress(); }
    std::string error() override { return m_request->error(); }
    // Null until the fetch is done: a web bundle cannot be had at once.
    AssetBundlePtr assetBundle() override {
        if (!m_bundle && m_request->isDone()) m_bundle = Wrap(m_request->assetBundle());
        return m_bundle;
    }

private:
    std::shared_ptr<engine::WebRequest> m_request;
    AssetBundlePtr m_bundle;
};

} // namespace

std::shared_ptr<AssetBundleRequest> EngineIO::LoadFromFileAsync(const std::string& path) {
    if (path.starts_with(kJarScheme))
        return std::make_shared<BundleOpenRequest<PackagedBundleOpen>>(PackagedBundleOpen::Start(path));
    auto file = path.starts_with(kFileScheme) ? path.substr(kFileScheme.size()) : path;
    return std::make_shared<BundleOpenRequest<engine::AssetBundleCreateRequest>>(
        engine::AssetBundle::LoadFromFileAsync(file));
}

std::shared_ptr<ContentRequest> EngineIO::SendWebRequest(const std::string& url,
                                                         const std::string& savePath) {
    auto request = engine::WebRequest::Get(url);
    request->SetDownloadFile(savePath);
    return std::make_shared<WebFileRequest>(request->SendWebRequest());
}

std::shared_ptr<AssetBundleRequest> EngineIO::GetAssetBundle(const std::string& url) {
    return std::make_shared<WebBundleRequest>(engine::WebRequest::GetAssetBundle(url)->SendWebRequest());
}

std::shared_ptr<engine::AssetBundle> ToEngineBundle(const AssetBundlePtr& bundle) {
    auto* engineBundle = dynamic_cast<EngineBundle*>(bundle.get());
    return engineBundle ? engineBundle->bundle : nullptr;
}

} // namespace kx
