/*
 * Parses the JSON text into a Serialization wrapper and moves its record list out, so the records
 * are not copied.
 */
#include "src/ui/PackageDataFile.h"

#include "platform/engine/JsonUtility.h"
#include "src/scriptbridge/Serialization.h"

namespace kx {

std::optional<std::vector<ExPackageDataItem>> ReadPackageDataFile(std::string_view json, std::string& error) {
    Serialization<ExPackageDataItem> data;
    if (!engine::JsonUtility::FromJsonOverwrite(json, data, &error, "KelpPackageData")) return std::nullopt;
    return std::move(data.target);
}

} // namespace kx
