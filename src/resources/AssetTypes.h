#pragma once

#include "platform/engine/content/BundleFormat.h"
#include "src/content/Versions.h"

#include <optional>

namespace kx {

// The engine asset type a handle of `type` loads; nullopt for a type the engine has no assets of.
std::optional<engine::AssetType> EngineAssetTypeOf(AssetType type);
// The C++ type whose handles load engine assets of `type`; nullopt for scenes.
std::optional<AssetType> AssetTypeOf(engine::AssetType type);

} // namespace kx
