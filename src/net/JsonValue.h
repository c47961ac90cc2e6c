#pragma once

#include <rapidjson/document.h>

#include <memory>
#include <string>
#include <string_view>

namespace kx {

// A JSON value that keeps the document it belongs to alive, so a member of a reply can be handed on
// without copying it. Null pointer = no value at all (distinct from a JSON null).
using JsonPtr = std::shared_ptr<const rapidjson::Value>;

// Parses UTF-8 JSON text (validated). Returns null and sets `error` when the text is not one valid
// JSON value.
JsonPtr ParseJson(std::string_view text, std::string* error = nullptr);

// The deepest nesting of arrays and objects that the readers of replies walk through; deeper
// documents would exhaust the stack of the recursive walks (writing, converting).
inline constexpr int MAX_JSON_DEPTH = 200;

// True when arrays and objects nest more than `levels` deep in `value` (a scalar nests 0 deep).
bool NestsDeeperThan(const rapidjson::Value& value, int levels);

// A pointer to `member`, which must live inside the document `owner` points into.
inline JsonPtr JsonMember(const JsonPtr& owner, const rapidjson::Value& member) {
    return JsonPtr(owner, &member);
}

// An empty JSON object.
JsonPtr MakeEmptyJsonObject();

// Compact JSON text of a value.
std::string JsonToText(const rapidjson::Value& value);

} // namespace kx
