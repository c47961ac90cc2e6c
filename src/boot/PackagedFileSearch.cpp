/*
 * Answers file questions for paths that may lie inside the application package. Exists and
 * ReadAllText first ask IsPackaged; a packaged path goes to the reader ReaderFor picks, any other
 * to the file system.
 */
#include "src/boot/PackagedFileSearch.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "src/content/ApkReader.h"
#include "src/content/ObbReader.h"

#include <filesystem>

namespace kx {

namespace {

// Expects a path that IsPackaged has accepted. The expansion file is chosen when IsUseObb is on
// and its assets path occurs anywhere in the path; the package itself serves the rest.
PackagedFileReader& ReaderFor(std::string_view path) {
    if (PackagedFileSearch::IsUseObb) {
        ObbReader& obb = ObbReader::Instance();
        // The empty test matters: find with an empty text matches at position 0, which would send
        // every path to the expansion file.
        if (!obb.AssetsPath().empty() && path.find(obb.AssetsPath()) != std::string_view::npos) return obb;
    }
    return ApkReader::Instance();
}

} // namespace

bool PackagedFileSearch::IsPackaged(std::string_view path) {
    // Streaming assets live inside the package only when the application runs from one; the
    // streaming-assets path is then a "jar:" URL.
    const std::string& streamingAssets = engine::Application::streamingAssetsPath();
    return streamingAssets.starts_with("jar:") && path.starts_with(streamingAssets);
}

bool PackagedFileSearch::Exists(std::string_view path) {
    if (IsPackaged(path)) return ReaderFor(path).Contains(path);
    // The error_code overload turns a failed query into false instead of an exception. A directory
    // also gives false.
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::path(path), ec);
}

std::optional<std::string> PackagedFileSearch::ReadAllText(std::string_view path) {
    if (!IsPackaged(path)) return engine::ReadWholeFile(std::filesystem::path(path));
    std::optional<std::vector<uint8_t>> bytes = ReaderFor(path).ReadAll(path);
    // A failed read gives nullopt, whereas an entry of zero bytes gives an empty string; callers
    // can tell the two apart. Bytes are copied unchanged, with no encoding conversion.
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

} // namespace kx
