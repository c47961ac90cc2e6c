#pragma once
// Whole-file reads and crash-safe writes.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

// Writes to a temporary file in the same directory, flushes it to disk and renames it over
// path, so readers see either the old or the new content. Creates missing parent directories.
// On failure returns false with a reason in *error (when given) and leaves path untouched.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data,
                         std::string* error = nullptr);
// std::nullopt when the file cannot be opened.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& path);

} // namespace kx::engine
