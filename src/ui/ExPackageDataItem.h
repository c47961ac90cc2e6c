#pragma once

#include "platform/engine/FieldVisitor.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kx {

// One package record of "KelpPackageData.json".
struct ExPackageDataItem {
    std::string pkgId;
    std::string pkgName;
    // The package lives at "Assets/ResSource/KELP/" + publishName + "/" + publishName.
    std::string publishName;
    // Ids of the packages this one uses.
    std::vector<std::string> relations;
    // Current users; kept in memory only.
    int32_t refCount = 0;

    void VisitFields(engine::FieldVisitor& visitor) {
        visitor.Field("pkgId", pkgId);
        visitor.Field("pkgName", pkgName);
        visitor.Field("publishName", publishName);
        visitor.Field("relations", relations);
        visitor.Field("refCount", refCount);
    }
};

} // namespace kx
