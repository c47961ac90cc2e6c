#pragma once

#include "platform/engine/content/BundleFormat.h"

#include <string_view>

namespace kx {

// Every asset path of the shell's own assets starts with this root.
inline constexpr std::string_view kResourceRoot = "Assets/ResSource/";
// Stored templates end with the engine's template suffix, as the content build writes them.
inline constexpr std::string_view kTemplateSuffix = engine::kTemplateSuffix;

} // namespace kx
