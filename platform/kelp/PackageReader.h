#pragma once

#include "platform/kelp/PackageDesc.h"

#include <optional>
#include <string>
#include <string_view>

namespace kx::kelp {

struct PackageReadResult {
    std::optional<PackageDesc> package;
    std::string error; // why the file was refused, when package is empty
};

// Parses and validates a package file. Never throws; anything unexpected refuses the whole file.
PackageReadResult ReadPackage(std::string_view json);

// Whether `file` is a bare file name that stays beside the package file.
bool IsBareFileName(std::string_view file);

} // namespace kx::kelp
