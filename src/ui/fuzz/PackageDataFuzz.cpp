// The UI package data file: its records and the walk over the packages each one uses.
#include "src/ui/ExUIPackage.h"
#include "src/ui/PackageDataFile.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Feeds arbitrary bytes through the parser and, if they parse, fills the registry's maps directly,
// without the asset loader or the toolkit.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kx::ExUIPackage;
    std::string error;
    auto records =
        kx::ReadPackageDataFile(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!records) return 0;
    for (auto& record : *records) {
        ExUIPackage::m_idsByName[record.pkgName] = record.pkgId;
        ExUIPackage::m_datasById[record.pkgId] = std::move(record);
    }
    // Each record serves once as the starting point, so cycles and ids without a record are walked
    // from every side.
    for (const auto& [id, record] : ExUIPackage::m_datasById) {
        ExUIPackage::m_needIds.clear();
        ExUIPackage::SearchAllRelations(id);
    }
    // The maps are static and outlive this call, so they are emptied to keep one input from
    // affecting the next.
    ExUIPackage::m_needIds.clear();
    ExUIPackage::ClearAllData();
    return 0;
}
