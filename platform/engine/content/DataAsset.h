#pragma once
// A data record: a typed set of fields authored with the game's editors (unit attributes,
// skills, skeletons, ...). Stored as a ".asset" file in the kx.data/1 format:
//
//   {"format": "kx.data/1", "type": "SO_SkillInfo", "fields": { ... }}
//
// The engine keeps the type name and the fields' JSON; the modules that own the type read the
// fields (see docs/formats.md).
#include "platform/engine/content/AssetObject.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

inline constexpr std::string_view kDataAssetSuffix = ".asset";
inline constexpr std::string_view kDataRecordFormat = "kx.data/1";

struct DataRecord {
    std::string type;   // a non-empty name
    std::string fields; // the "fields" object, as compact JSON

    // Refuses other formats, a missing or empty type and fields that are not an object.
    static std::optional<DataRecord> Parse(std::string_view json, std::string& error);
    std::string ToJson() const;
};

class DataAsset final : public AssetObject {
public:
    static DataAsset* Create(std::string name, DataRecord record);

    const std::string& typeName() const { return m_record.type; }
    const std::string& fieldsJson() const { return m_record.fields; }
    const DataRecord& record() const { return m_record; }
    AssetType assetType() const override { return AssetType::DataAsset; }

private:
    DataAsset(std::string name, DataRecord record)
        : AssetObject(std::move(name)), m_record(std::move(record)) {}
    DataRecord m_record;
};

} // namespace kx::engine
