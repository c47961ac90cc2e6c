/*
 * Finds built-in scenes by full path, path without ".scene" or bare name, and reads their files.
 * Has and Read share IndexOf, so both settle on the same entry, and that entry's position becomes
 * the build index.
 */
#include "platform/engine/SceneSource.h"

#include "platform/engine/AtomicFile.h"

namespace kx::engine {

SceneSource::~SceneSource() = default;

std::string SceneNameFromPath(std::string_view path) {
    auto slash = path.find_last_of("/\\");
    std::string_view file = slash == std::string_view::npos ? path : path.substr(slash + 1);
    if (file.ends_with(".scene")) file.remove_suffix(6);
    return std::string(file);
}

bool SceneMatches(std::string_view path, std::string_view nameOrPath) {
    if (nameOrPath.empty()) return false;
    // For "Scenes/Menu.scene" this accepts the full path and "Menu"; the last line accepts
    // "Scenes/Menu".
    if (path == nameOrPath || SceneNameFromPath(path) == nameOrPath) return true;
    return path.ends_with(".scene") && path.substr(0, path.size() - 6) == nameOrPath;
}

BuiltInSceneSource::BuiltInSceneSource(std::vector<Entry> entries) : m_entries(std::move(entries)) {}

// The first match wins: a bare name shared by two entries finds only the earlier one.
int BuiltInSceneSource::IndexOf(std::string_view nameOrPath) const {
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (SceneMatches(m_entries[i].path, nameOrPath)) return static_cast<int>(i);
    return -1;
}

bool BuiltInSceneSource::Has(std::string_view nameOrPath) const {
    return IndexOf(nameOrPath) >= 0;
}

std::optional<SceneFile> BuiltInSceneSource::Read(std::string_view nameOrPath) const {
    int index = IndexOf(nameOrPath);
    if (index < 0) return std::nullopt;
    const Entry& entry = m_entries[index];
    SceneFile file{SceneNameFromPath(entry.path), entry.path, index, {}, {}};
    if (auto text = ReadWholeFile(entry.file)) {
        file.text = std::move(*text);
    } else {
        // An unreadable file comes back with an error text; nullopt is kept for a scene that is
        // not in the list.
        file.error = "cannot read " + entry.file;
    }
    return file;
}

} // namespace kx::engine
