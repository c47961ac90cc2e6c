#pragma once

#include "src/scenes/Scene.h"

namespace kx {

class Dependencies;

// A scene inside a bundle: the bundle and its dependencies are loaded first.
class BundledScene : public Scene {
public:
    std::shared_ptr<Dependencies> dependencies;

    using Scene::Scene;

    // The scene factory installed in Versions: a BundledScene when a manifest knows the path,
    // else a plain Scene.
    static std::shared_ptr<Loadable> Create(const std::string& path, bool additive);

protected:
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnload() override;
};

} // namespace kx
