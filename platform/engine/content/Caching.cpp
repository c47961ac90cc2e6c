#include "platform/engine/content/Caching.h"

#include "platform/engine/Application.h"

#include <optional>

namespace kx::engine {

namespace {

std::optional<std::filesystem::path>& CustomPath() {
    static std::optional<std::filesystem::path> path;
    return path;
}

// The URL's last path segment, reduced to characters that are safe in a file name.
std::string CacheName(std::string_view url) {
    url = url.substr(0, url.find_first_of("?#"));
    std::string_view last = url.substr(url.rfind('/') + 1);
    std::string name;
    for (char c : last) {
        bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                     c == '-' || c == '_';
        name += plain ? c : '_';
    }
    if (name.empty() || name == "." || name == "..") name = "bundle";
    return name;
}

} // namespace

std::filesystem::path Caching::cachePath() {
    if (CustomPath()) return *CustomPath();
    return std::filesystem::path(Application::temporaryCachePath()) / "BundleCache";
}

void Caching::SetCachePath(std::filesystem::path path) {
    CustomPath() = std::move(path);
}

std::filesystem::path Caching::CachedFile(std::string_view url, const Hash128& hash) {
    return cachePath() / CacheName(url) / hash.ToString();
}

bool Caching::IsVersionCached(std::string_view url, const Hash128& hash) {
    std::error_code ec;
    return hash.isValid() && std::filesystem::is_regular_file(CachedFile(url, hash), ec);
}

bool Caching::ClearCache() {
    std::error_code ec;
    std::filesystem::remove_all(cachePath(), ec);
    return !ec;
}

} // namespace kx::engine
