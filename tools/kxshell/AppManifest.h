#pragma once
// The application directory's description, app.json (see docs/formats.md).
#include "platform/engine/SceneSource.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::kxshell {

constexpr std::string_view kAppFormat = "kx.app/1";

struct AppManifest {
    std::string name;
    // Built-in scenes in build order, files resolved inside the application directory; the
    // first one is the first scene.
    std::vector<engine::BuiltInSceneSource::Entry> scenes;
};

// std::nullopt with the reason in `error` when the directory holds no valid application.
std::optional<AppManifest> LoadAppManifest(const std::filesystem::path& appDir, std::string& error);

} // namespace kx::kxshell
