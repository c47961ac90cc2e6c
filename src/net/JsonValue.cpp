#include "src/net/JsonValue.h"

#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kx {

JsonPtr ParseJson(std::string_view text, std::string* error) {
    auto doc = std::make_shared<rapidjson::Document>();
    // Iterative: nesting depth from the network cannot exhaust the stack. Bounded by the length,
    // never by a terminator: validation looks past a truncated UTF-8 sequence.
    constexpr unsigned flags = rapidjson::kParseValidateEncodingFlag | rapidjson::kParseIterativeFlag;
    doc->Parse<flags>(text.data(), text.size());
    if (doc->HasParseError()) {
        if (error) {
            *error = std::string(rapidjson::GetParseError_En(doc->GetParseError())) + " (offset " +
                     std::to_string(doc->GetErrorOffset()) + ")";
        }
        return nullptr;
    }
    return doc;
}

bool NestsDeeperThan(const rapidjson::Value& value, int levels) {
    if (!value.IsArray() && !value.IsObject()) return false;
    if (levels <= 0) return true;
    if (value.IsArray()) {
        for (const auto& element : value.GetArray())
            if (NestsDeeperThan(element, levels - 1)) return true;
        return false;
    }
    for (const auto& member : value.GetObject())
        if (NestsDeeperThan(member.value, levels - 1)) return true;
    return false;
}

JsonPtr MakeEmptyJsonObject() {
    auto doc = std::make_shared<rapidjson::Document>();
    doc->SetObject();
    return doc;
}

std::string JsonToText(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace kx
