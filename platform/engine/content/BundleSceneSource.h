#pragma once
// The scenes of a loaded bundle, as a SceneManager source (added while the bundle is loaded).
#include "platform/engine/SceneSource.h"
#include "platform/engine/content/BundleContents.h"

namespace kx::engine {

class BundleSceneSource final : public SceneSource {
public:
    explicit BundleSceneSource(std::shared_ptr<const BundleContents> contents);
    bool empty() const { return m_scenes.empty(); }
    const std::vector<std::string>& scenePaths() const { return m_scenes; }

    bool Has(std::string_view nameOrPath) const override;
    std::optional<SceneFile> Read(std::string_view nameOrPath) const override;

private:
    const std::string* Match(std::string_view nameOrPath) const;
    std::shared_ptr<const BundleContents> m_contents;
    std::vector<std::string> m_scenes;
};

} // namespace kx::engine
