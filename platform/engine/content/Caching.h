#pragma once
// The bundle cache: bundles fetched by URL and content hash are kept as
// <cachePath>/<file name of the URL>/<hash> and opened from there by later requests with the
// same URL and hash. Main thread only.
#include "platform/engine/content/Hash128.h"

#include <filesystem>
#include <string_view>

namespace kx::engine {

class Caching {
public:
    // Application::temporaryCachePath() + "/BundleCache" unless set.
    static std::filesystem::path cachePath();
    static void SetCachePath(std::filesystem::path path);
    // Where the bundle of that URL and hash is (or would be) cached.
    static std::filesystem::path CachedFile(std::string_view url, const Hash128& hash);
    static bool IsVersionCached(std::string_view url, const Hash128& hash);
    // Deletes every cached bundle; false when the directory could not be removed.
    static bool ClearCache();
};

} // namespace kx::engine
