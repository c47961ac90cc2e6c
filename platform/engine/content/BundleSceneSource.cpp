/*
 * Offers the scenes of an opened bundle by name or path. The constructor collects the scene paths
 * once, and Has and Read both resolve their argument through Match, so they agree on which scene
 * is meant.
 */
#include "platform/engine/content/BundleSceneSource.h"

namespace kx::engine {

BundleSceneSource::BundleSceneSource(std::shared_ptr<const BundleContents> contents)
    : m_contents(std::move(contents)) {
    // Reads through the member because the constructor's parameter has already been moved from.
    for (const auto& asset : m_contents->index().assets)
        if (asset.type == AssetType::SceneAsset) m_scenes.push_back(asset.path);
}

// The first match in index order wins. The pointer refers into m_scenes.
const std::string* BundleSceneSource::Match(std::string_view nameOrPath) const {
    for (const std::string& path : m_scenes)
        if (SceneMatches(path, nameOrPath)) return &path;
    return nullptr;
}

bool BundleSceneSource::Has(std::string_view nameOrPath) const {
    return Match(nameOrPath) != nullptr;
}

// std::nullopt means no such scene; a scene that exists but cannot be read comes back with `error`
// set and no text.
std::optional<SceneFile> BundleSceneSource::Read(std::string_view nameOrPath) const {
    const std::string* path = Match(nameOrPath);
    if (!path) return std::nullopt;
    SceneFile file;
    file.name = SceneNameFromPath(*path);
    file.path = *path;
    std::string error;
    if (auto text = m_contents->zip().Read(*path, &error, m_contents->zip().limits().maxSmallFile))
        file.text = std::move(*text);
    else
        file.error = m_contents->path() + ": " + error;
    return file;
}

} // namespace kx::engine
