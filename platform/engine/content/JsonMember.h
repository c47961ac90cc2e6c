#pragma once
// Reading JSON files from outside, which may hold anything: member lookup that is safe on any
// value, and our documents that name their format in a "format" member ("kx.bundle/1").
#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace kx::engine {

// The member's value, or nullptr when `value` is not an object or has no such member.
inline const rapidjson::Value* JsonMember(const rapidjson::Value& value, const char* name) {
    if (!value.IsObject()) return nullptr;
    auto it = value.FindMember(name);
    return it == value.MemberEnd() ? nullptr : &it->value;
}

// Parses `json` into `doc` iteratively (deep nesting cannot exhaust the stack). Unless it is an
// object whose "format" is `format`, false with `error` set: "the <document> is not a JSON object"
// or "not a <kind> of format <format>".
inline bool ParseFormatTagged(rapidjson::Document& doc, std::string_view json, std::string_view format,
                              std::string_view document, std::string_view kind, std::string& error) {
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "the " + std::string(document) + " is not a JSON object";
        return false;
    }
    const rapidjson::Value* tag = JsonMember(doc, "format");
    if (!tag || !tag->IsString() || tag->GetString() != format) {
        error = "not a " + std::string(kind) + " of format " + std::string(format);
        return false;
    }
    return true;
}

} // namespace kx::engine
