#pragma once
// The application's deployment settings, settings.json beside app.json (see README.md).
#include "platform/engine/content/ApplicationPackage.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kx::kxshell {

constexpr std::string_view kSettingsFormat = "kx.settings/1";

using Settings = std::map<std::string, std::string, std::less<>>;

// The settings of the application; empty when it has no settings file. std::nullopt with the
// reason in `error` when the file is there but not valid.
std::optional<Settings> LoadSettings(const engine::ApplicationPackage& app, std::string& error);

} // namespace kx::kxshell
