// Template and scene files from outside, built into objects and destroyed again.
#include "platform/engine/Engine.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/content/AssetDecoder.h"
#include "platform/engine/content/BundleFormat.h"

#include <cstddef>
#include <cstdint>

namespace {

using namespace kx::engine;

// Serves the fuzz input as the one scene "Fuzz".
class InputScene final : public SceneSource {
public:
    std::string text;
    bool Has(std::string_view nameOrPath) const override { return nameOrPath == "Fuzz"; }
    std::optional<SceneFile> Read(std::string_view nameOrPath) const override {
        if (!Has(nameOrPath)) return std::nullopt;
        return SceneFile{"Fuzz", "Assets/Scenes/Fuzz.scene", -1, text, {}};
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Runs once, on the first input. The engine and the source then live on across inputs, so each
    // input has to remove what it created.
    static auto scene = [] {
        Engine::Reset();
        auto source = std::make_shared<InputScene>();
        SceneManager::AddSource(source);
        return source;
    }();
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (Object* made = CreateAsset(DecodeAsset("Assets/Fuzz.prefab", AssetType::GameObject, text), error))
        DestroyImmediate(made);
    // Moved only now, since the prefab decoding above still needed the text. It must be in place
    // before the load below reads the scene.
    scene->text = std::move(text);
    // Loading and unloading are asynchronous requests, so a tick follows each to let it proceed
    // before the next step.
    if (SceneManager::LoadSceneAsync("Fuzz", LoadSceneMode::Additive)) {
        Engine::Instance().Tick();
        SceneManager::UnloadSceneAsync("Fuzz");
        Engine::Instance().Tick();
    }
    return 0;
}
