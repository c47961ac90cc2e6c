#include "src/ui/PackageDataFile.h"

#include "platform/engine/detail/JsonFields.h"
#include "src/scriptbridge/Serialization.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

namespace kx {

std::optional<std::vector<ExPackageDataItem>> ReadPackageDataFile(std::string_view json, std::string& error) {
    rapidjson::Document document;
    document.Parse(json.data(), json.size());
    if (document.HasParseError()) {
        error = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " (at " +
                std::to_string(document.GetErrorOffset()) + ")";
        return std::nullopt;
    }
    if (!document.IsObject()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    Serialization<ExPackageDataItem> data;
    engine::detail::JsonFieldReader reader(document, "KelpPackageData", {});
    data.VisitFields(reader);
    return std::move(data.target);
}

} // namespace kx
