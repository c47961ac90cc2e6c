#pragma once
// Writes the application package: the application directory (app.json, scenes, Resources/,
// assets/) as one deterministic zip. See docs/formats.md, "Application package".
#include <filesystem>
#include <string>

namespace kx::engine {

// False with a reason when appDir has no app.json, holds a file that cannot be read, or the
// package cannot be written. Symbolic links are left out.
bool WriteApplicationPackage(const std::filesystem::path& appDir, const std::filesystem::path& packageFile,
                             std::string& error);

} // namespace kx::engine
