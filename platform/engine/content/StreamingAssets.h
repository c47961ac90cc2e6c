#pragma once
// Reading streaming-assets files the same way whether the application runs from a package
// (the files are zip entries under "assets/") or from a directory. Main thread only.
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

class StreamingAssets {
public:
    // `path` is relative to the streaming assets ("gameconfig.json"), or a full path under
    // Application::streamingAssetsPath() (a directory, or "jar:file://PKG!/assets"), or another
    // "jar:file://PKG!/entry" or absolute file path. A relative path that leaves its folder
    // ("..") is refused.
    static std::optional<std::string> ReadAllBytes(std::string_view path, std::string* error = nullptr);
    static bool Exists(std::string_view path);
};

} // namespace kx::engine
