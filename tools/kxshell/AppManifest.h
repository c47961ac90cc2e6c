#pragma once
// The application's description, app.json (see README.md), read from an application package
// or directory.
#include "platform/engine/content/ApplicationPackage.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kx::kxshell {

constexpr std::string_view kAppFormat = "kx.app/1";

struct AppManifest {
    std::string name;
    // Built-in scenes in build order as (scene path, file inside the application); the first one
    // is the first scene.
    std::vector<std::pair<std::string, std::string>> scenes;
    // The application's native module ("nativeModule", a bare file name; see AppModule.h), or
    // empty when it brings none.
    std::string nativeModule;
};

// std::nullopt with the reason in `error` when the package holds no valid application.
std::optional<AppManifest> LoadAppManifest(const engine::ApplicationPackage& app, std::string& error);

} // namespace kx::kxshell
