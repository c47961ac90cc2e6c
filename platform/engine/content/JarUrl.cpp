#include "platform/engine/content/JarUrl.h"

#include "platform/engine/Ascii.h"
#include "platform/engine/content/ZipReader.h"

#include <fmt/format.h>

namespace kx::engine {

namespace {

constexpr std::string_view kScheme = "jar:file://";
constexpr std::string_view kSeparator = "!/";

} // namespace

bool IsJarUrl(std::string_view url) {
    return StartsWithIgnoreCase(url, kScheme);
}

std::optional<JarUrl> SplitJarUrl(std::string_view url, std::string* error) {
    size_t bang = IsJarUrl(url) ? url.find(kSeparator, kScheme.size()) : std::string_view::npos;
    if (bang == std::string_view::npos) {
        if (error) *error = fmt::format("Malformed jar URL {0} (no \"!/\")", url);
        return std::nullopt;
    }
    return JarUrl{std::string(url.substr(kScheme.size(), bang - kScheme.size())),
                  std::string(url.substr(bang + kSeparator.size()))};
}

std::optional<std::string> ReadJarEntry(std::string_view url, std::string* error) {
    std::string why;
    auto jar = SplitJarUrl(url, &why);
    auto zip = jar ? ZipReader::OpenFile(jar->package, why) : nullptr;
    const ZipReader::Entry* entry = zip ? zip->Find(jar->entry) : nullptr;
    if (zip && !entry) why = fmt::format("{0} has no entry {1}", jar->package, jar->entry);
    auto bytes = entry ? zip->Read(*entry, &why) : std::nullopt;
    if (!bytes && error) *error = std::move(why);
    return bytes;
}

} // namespace kx::engine
