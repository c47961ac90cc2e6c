#pragma once

#include "src/content/ContentIO.h"

#include <memory>

namespace kx::engine {
class AssetBundle;
}

namespace kx {

// The engine's bundles and web requests as this package's content I/O; installed unless another
// is. Bundle paths may be plain paths, "file://" URLs or "jar:file://PACKAGE!/entry" entries of
// the application package (built-in bundles in package mode); web requests take http(s)://,
// file://, jar:file:// URLs and absolute paths.
class EngineIO : public ContentIO {
public:
    std::shared_ptr<ContentBundleRequest> LoadFromFileAsync(const std::string& path) override;
    std::shared_ptr<ContentRequest> SendWebRequest(const std::string& url,
                                                   const std::string& savePath) override;
    std::shared_ptr<ContentBundleRequest> GetAssetBundle(const std::string& url) override;
};

// The engine bundle behind a bundle that EngineIO opened, for typed asset loads; null for any other.
std::shared_ptr<engine::AssetBundle> ToEngineBundle(const ContentBundlePtr& bundle);

} // namespace kx
