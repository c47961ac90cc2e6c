/*
 * Turns a scene index into a name and an asset path from one table, whose order must match the
 * SceneName enum.
 */
#include "src/scenes/SceneName.h"

#include "platform/engine/content/BundleFormat.h"

#include <array>

namespace kx {

std::string SceneNameOf(int index) {
    static const std::array<const char*, 5> kNames = {"ScMain", "ScMainUI", "ScBattle", "ScLogin",
                                                      "ScDungeon"};
    // ScTransition is 5, the table's size, so it gets the empty name.
    if (index < 0 || index >= static_cast<int>(kNames.size())) return {};
    return kNames[static_cast<size_t>(index)];
}

std::string ScenePathOf(int index) {
    std::string name = SceneNameOf(index);
    if (name.empty()) return {};
    return "Assets/Scenes/" + name + std::string(engine::kSceneSuffix);
}

} // namespace kx
