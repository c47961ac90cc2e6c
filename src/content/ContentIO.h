#pragma once

#include <memory>
#include <string>

namespace kx {

// The engine's loaded asset bundle, as the content package holds it.
class ContentBundle {
public:
    virtual ~ContentBundle();
    // Unloads the bundle; with true, also every object loaded from it.
    virtual void Unload(bool unloadAllLoadedObjects) = 0;
};
using ContentBundlePtr = std::shared_ptr<ContentBundle>;

// Something the engine finishes on a later frame; polled by the main thread.
class ContentRequest {
public:
    virtual ~ContentRequest();
    virtual bool isDone() = 0;
    virtual float progress() = 0;
    // Empty unless it failed.
    virtual std::string error() = 0;
};

// An asynchronous open of a bundle file or of a bundle at a URL.
class ContentBundleRequest : public ContentRequest {
public:
    // The opened bundle or null; asked before isDone, it finishes the open at once.
    virtual ContentBundlePtr assetBundle() = 0;
};

// The content I/O as this package uses it: bundle files and web requests (local paths, file://,
// jar:file:// and http(s):// URLs). EngineIO (the engine's bundles and web requests) serves until
// another is installed.
class ContentIO {
public:
    virtual ~ContentIO();
    virtual std::shared_ptr<ContentBundleRequest> LoadFromFileAsync(const std::string& path) = 0;
    // Fetches `url` and saves the response body into `savePath`.
    virtual std::shared_ptr<ContentRequest> SendWebRequest(const std::string& url,
                                                           const std::string& savePath) = 0;
    virtual std::shared_ptr<ContentBundleRequest> GetAssetBundle(const std::string& url) = 0;

    static ContentIO& Current();
    static void Install(std::shared_ptr<ContentIO> io);
};

} // namespace kx
