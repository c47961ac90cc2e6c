/*
 * Turns visited fields into JSON text and back through a RapidJSON document. Write lets the
 * visitor fill an object and then prints it; Read parses and checks the whole text before the
 * visitor sees a field, which is what leaves the target untouched on bad input. RefJson and
 * ResolveRef are handed to the field writer and reader as the two directions of an object
 * reference.
 */
#include "platform/engine/JsonUtility.h"

#include "platform/engine/Object.h"
#include "platform/engine/detail/JsonFields.h"

#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kx::engine {

namespace {

constexpr const char* kInstanceId = "instanceID";

rapidjson::Value RefJson(Object* object, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value reference(rapidjson::kObjectType);
    // StringRef keeps the pointer without copying the text, which works because kInstanceId points
    // to a literal that lives as long as the program.
    reference.AddMember(rapidjson::StringRef(kInstanceId), object->GetInstanceID(), allocator);
    return reference;
}

Object* ResolveRef(const rapidjson::Value& reference, std::string& error) {
    auto id = reference.IsObject() ? reference.FindMember(kInstanceId) : reference.MemberEnd();
    if (!reference.IsObject() || id == reference.MemberEnd() || !id->value.IsInt()) {
        error = "not an {\"instanceID\": id} reference";
        return nullptr;
    }
    // An id whose object is gone gives null and a reason, for example "no live object has instance
    // id 42".
    Object* object = Object::FindByInstanceID(id->value.GetInt());
    if (!object) error = "no live object has instance id " + std::to_string(id->value.GetInt());
    return object;
}

} // namespace

std::string JsonUtility::Write(const Visit& visit, bool prettyPrint) {
    rapidjson::Document document(rapidjson::kObjectType);
    detail::JsonFieldWriter writer(document, document.GetAllocator(), &RefJson);
    visit(writer);
    rapidjson::StringBuffer buffer;
    if (prettyPrint) {
        rapidjson::PrettyWriter<rapidjson::StringBuffer> out(buffer);
        out.SetIndent(' ', 4);
        document.Accept(out);
    } else {
        rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
        document.Accept(out);
    }
    return {buffer.GetString(), buffer.GetSize()};
}

bool JsonUtility::Read(std::string_view json, std::string_view context, const Visit& visit,
                       std::string* error) {
    rapidjson::Document document;
    // Iterative: a deeply nested file cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (document.HasParseError()) {
        if (error)
            *error = std::string(rapidjson::GetParseError_En(document.GetParseError())) + " (at " +
                     std::to_string(document.GetErrorOffset()) + ")";
        return false;
    }
    // Valid JSON such as [1, 2] or 5 gets past the parser and is refused here.
    if (!document.IsObject()) {
        if (error) *error = "not a JSON object";
        return false;
    }
    detail::JsonFieldReader reader(document, std::string(context), &ResolveRef);
    visit(reader);
    // True means the text was an object, not that every field was set.
    return true;
}

} // namespace kx::engine
