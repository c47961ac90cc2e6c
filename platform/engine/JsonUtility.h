#pragma once
// A component's or struct's serialized fields (VisitFields) as a JSON object and back:
// {"name": value, ...}. Math values are objects ({"x":..,"y":..}), enums integers, vectors
// arrays, nested structs objects; a Ref is {"instanceID": id} (or null) and is read back only
// while that object lives. Main thread only (Refs).
#include "platform/engine/FieldVisitor.h"

#include <functional>
#include <string>
#include <string_view>

namespace kx::engine {

class JsonUtility {
public:
    template <VisitableStruct T> static std::string ToJson(T& value, bool prettyPrint = false) {
        return Write([&](FieldVisitor& writer) { value.VisitFields(writer); }, prettyPrint);
    }

    // Sets target's fields from the members of a JSON object: fields the text lacks keep their
    // values, a member of the wrong type is skipped with a warning naming `context`. False,
    // with the reason in *error and target untouched, when the text is not a JSON object.
    template <VisitableStruct T>
    static bool FromJsonOverwrite(std::string_view json, T& target, std::string* error = nullptr,
                                  std::string_view context = "JSON") {
        return Read(
            json, context, [&](FieldVisitor& reader) { target.VisitFields(reader); }, error);
    }

private:
    using Visit = std::function<void(FieldVisitor&)>;
    static std::string Write(const Visit& visit, bool prettyPrint);
    static bool Read(std::string_view json, std::string_view context, const Visit& visit, std::string* error);
};

} // namespace kx::engine
