#pragma once
// "jar:file://PACKAGE!/entry" URLs: an entry of a zip file, the way a phone names the files
// inside its application package (the streaming-assets path in package mode). Thread-safe.
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

struct JarUrl {
    std::string package; // the zip file
    std::string entry;   // the entry inside it
};

// Whether the URL has the jar:file:// scheme (in any case).
bool IsJarUrl(std::string_view url);
// The zip file and entry a jar URL names; std::nullopt with a reason when it is not a jar URL or
// has no "!/".
std::optional<JarUrl> SplitJarUrl(std::string_view url, std::string* error = nullptr);
// The bytes of the entry a jar URL names; std::nullopt with a reason when the URL is malformed,
// the zip cannot be opened or lacks the entry.
std::optional<std::string> ReadJarEntry(std::string_view url, std::string* error = nullptr);

} // namespace kx::engine
