#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Signal.h"
#include "src/boot/LoadMode.h"

#include <string>
#include <vector>

namespace kx {

// The first component of the boot scene: brings the content registry up from the built-in
// manifests, then creates "GameManager" with its Main and starts the game. Lives for the whole
// run. The deployment's values are set in the boot scene.
class Startup : public engine::Behaviour {
public:
    std::string downloadURL = "http://127.0.0.1/Bundles/";
    std::vector<std::string> manifests{"arts"};
    bool autoUpdate = false;
    // Copied into the content log gate every frame.
    bool loggable = false;
    // An asset whose path contains one of these is addressable by its short name.
    std::vector<std::string> keys{"Scenes", "Prefabs"};
    // Present for the scene's listeners; never raised.
    engine::Signal<> onFinished;
    LoadMode loadMode = LoadMode::LoadByNameWithoutExtension;

    // The file name of assetPath, or empty when no key is part of it.
    std::string LoadByName(const std::string& assetPath) const;
    // The same without the extension.
    std::string LoadByNameWithoutExtension(const std::string& assetPath) const;

    void VisitFields(engine::FieldVisitor& visitor) override;

protected:
    void Start() override;
    void Update() override;

private:
    engine::FrameTask Run();
    bool HasKey(const std::string& assetPath) const;
    void InstallShortNames();
    void StartGame();
};

} // namespace kx
