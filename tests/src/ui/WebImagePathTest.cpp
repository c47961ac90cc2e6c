/*
 * Checks that a web image URL maps to a path below a given root, and that URLs without a path or
 * with parent steps yield no path.
 */
#include "src/ui/WebImagePath.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

TEST(WebImagePathTest, TheHostIsDroppedAndThePathKeptBelowTheRoot) {
    // The port goes with the host while the query stays. Dots within a longer name are no parent
    // step.
    const std::pair<const char*, const char*> kept[] = {
        {"http://cdn.example/img/a.png", "/data/img/a.png"},
        {"https://cdn.example:8443/a/b.png?v=2", "/data/a/b.png?v=2"},
        {"http://h/a..b/..c/d...png", "/data/a..b/..c/d...png"},
        {"http://h/img/%41.png", "/data/img/%41.png"}, // stored as written
    };
    for (const auto& [url, path] : kept)
        EXPECT_EQ(WebImageLocalPath("/data", url), std::optional<std::string>(path)) << url;
}

TEST(WebImagePathTest, UrlsWithoutAPathOrWithParentPiecesAreRefused) {
    // Parent steps also count when percent-encoded, even twice (%252e gives %2e, then a dot), when
    // written with backslashes, or inside the query.
    for (const char* url :
         {"http://cdn.example", "http://h/../a.png", "http://h/img/..", "http://h/a/%2E%2e/b.png",
          "http://h/a%2f%2e%2e%2fb.png", "http://h/a/%252e%252e/b.png", "http://h/a\\..\\b.png",
          "https://h/a/b.png?x=/../../c"})
        EXPECT_EQ(WebImageLocalPath("/data", url), std::nullopt) << url;
}

} // namespace
} // namespace kx
