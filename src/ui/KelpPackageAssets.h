#pragma once

#include "platform/kelp/UIPackage.h"

#include <string>

namespace kx {

// The UI toolkit's package load function over the content loader: a description is read as a
// text asset and given back at once; an atlas is a texture asset whose handle is held until the
// toolkit unloads the atlas (its package is removed).
kelp::PackageAsset LoadKelpPackageAsset(const std::string& path, kelp::PackageAssetKind kind);

} // namespace kx
