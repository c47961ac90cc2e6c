#pragma once

#include "src/content/ContentIO.h"

namespace kx {

// Content I/O without the engine's: bundles are zip archives opened with libzip, web requests
// copy local files (plain paths and file:// URLs) or fetch http(s):// URLs on a worker thread.
class LocalContentIO : public ContentIO {
public:
    std::shared_ptr<AssetBundleRequest> LoadFromFileAsync(const std::string& path) override;
    std::shared_ptr<ContentRequest> SendWebRequest(const std::string& url,
                                                   const std::string& savePath) override;
    std::shared_ptr<AssetBundleRequest> GetAssetBundle(const std::string& url) override;
};

} // namespace kx
