// URLs from servers and scripts mapped to local paths: web image copies, bundle cache names and
// jar URLs. No mapping may lead outside its root.
#include "platform/engine/content/Caching.h"
#include "platform/engine/content/JarUrl.h"
#include "src/ui/WebImagePath.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// True when `path` names `root` itself or something below it, without touching the disk.
bool Inside(const fs::path& root, const fs::path& path) {
    const fs::path relative = path.lexically_normal().lexically_relative(root.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kx;
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const fs::path root = "/data/user/files/WebImage";
    if (auto local = WebImageLocalPath(root.string(), url)) {
        if (!local->starts_with(root.string() + "/") || !Inside(root, *local)) std::abort();
    }
    static const bool pathSet = (engine::Caching::SetCachePath("/cache/BundleCache"), true);
    (void)pathSet;
    const fs::path cached = engine::Caching::CachedFile(url, engine::Hash128());
    if (!Inside("/cache/BundleCache", cached) || cached.parent_path().parent_path() != "/cache/BundleCache")
        std::abort();
    std::string error;
    if (auto jar = engine::SplitJarUrl(url, &error)) {
        if (jar->package.size() + jar->entry.size() + 13 != url.size()) std::abort();
    }
    return 0;
}
