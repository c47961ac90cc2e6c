#pragma once

#include "src/ui/ExPackageDataItem.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

// The records of "KelpPackageData.json" ({"target": [records]}), in file order; std::nullopt
// with a reason when the text is not a JSON object. Members of the wrong type are skipped with
// a warning.
std::optional<std::vector<ExPackageDataItem>> ReadPackageDataFile(std::string_view json, std::string& error);

} // namespace kx
