#include "platform/engine/content/DataAsset.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kx::engine {

namespace {

std::string Compact(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace

std::optional<DataRecord> DataRecord::Parse(std::string_view json, std::string& error) {
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "not a JSON object";
        return std::nullopt;
    }
    auto format = doc.FindMember("format");
    if (format == doc.MemberEnd() || !format->value.IsString() ||
        std::string_view(format->value.GetString(), format->value.GetStringLength()) != kDataRecordFormat) {
        error = "not a kx.data/1 file";
        return std::nullopt;
    }
    auto type = doc.FindMember("type");
    if (type == doc.MemberEnd() || !type->value.IsString() || type->value.GetStringLength() == 0) {
        error = "the record has no type name";
        return std::nullopt;
    }
    auto fields = doc.FindMember("fields");
    if (fields == doc.MemberEnd() || !fields->value.IsObject()) {
        error = "the record's fields are not an object";
        return std::nullopt;
    }
    DataRecord record;
    record.type.assign(type->value.GetString(), type->value.GetStringLength());
    record.fields = Compact(fields->value);
    return record;
}

std::string DataRecord::ToJson() const {
    rapidjson::Document doc;
    doc.SetObject();
    auto& a = doc.GetAllocator();
    doc.AddMember("format", rapidjson::Value(kDataRecordFormat.data(), a), a);
    doc.AddMember("type", rapidjson::Value(type.c_str(), a), a);
    rapidjson::Document parsed;
    parsed.Parse(fields.c_str());
    rapidjson::Value copy;
    if (parsed.IsObject())
        copy.CopyFrom(parsed, a);
    else
        copy.SetObject();
    doc.AddMember("fields", copy, a);
    return Compact(doc);
}

DataAsset* DataAsset::Create(std::string name, DataRecord record) {
    return AdoptAsset(std::unique_ptr<DataAsset>(new DataAsset(std::move(name), std::move(record))));
}

} // namespace kx::engine
