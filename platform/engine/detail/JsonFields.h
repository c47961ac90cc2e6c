#pragma once
// FieldVisitor implementations over RapidJSON values. Internal to platform/engine.
#include "platform/engine/FieldVisitor.h"

#include <rapidjson/document.h>

#include <functional>
#include <string>
#include <vector>

namespace kx::engine::detail {

// Sets fields from a JSON object; fields it lacks stay as they are; a value of the wrong type
// is skipped with a warning naming `context`.
class JsonFieldReader final : public FieldVisitor {
public:
    // Returns the object a reference value names, or nullptr with a reason in `error`.
    using Resolver = std::function<Object*(const rapidjson::Value& reference, std::string& error)>;
    JsonFieldReader(const rapidjson::Value& fields, std::string context, Resolver resolver);

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int32_t& value) override;
    void Field(std::string_view name, int64_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Quaternion& value) override;
    void Field(std::string_view name, Color& value) override;
    void Field(std::string_view name, Rect& value) override;
    void ObjectField(std::string_view name, Ref<Object>& value, Accepts accepts) override;
    void ArrayField(std::string_view name, Array& array) override;
    void StructField(std::string_view name, Struct& value) override;
    using FieldVisitor::Field;

private:
    const rapidjson::Value* Lookup(std::string_view name) const;
    void Mismatch(std::string_view name, const char* expected) const;

    std::vector<const rapidjson::Value*> m_stack;
    std::string m_context;
    Resolver m_resolver;
};

// Writes fields as members of a JSON object.
class JsonFieldWriter final : public FieldVisitor {
public:
    using Allocator = rapidjson::Document::AllocatorType;
    using RefWriter = std::function<rapidjson::Value(Object* object, Allocator& allocator)>;
    JsonFieldWriter(rapidjson::Value& object, Allocator& allocator, RefWriter refWriter);

    void Field(std::string_view name, bool& value) override;
    void Field(std::string_view name, int32_t& value) override;
    void Field(std::string_view name, int64_t& value) override;
    void Field(std::string_view name, float& value) override;
    void Field(std::string_view name, double& value) override;
    void Field(std::string_view name, std::string& value) override;
    void Field(std::string_view name, Vector2& value) override;
    void Field(std::string_view name, Vector3& value) override;
    void Field(std::string_view name, Quaternion& value) override;
    void Field(std::string_view name, Color& value) override;
    void Field(std::string_view name, Rect& value) override;
    void ObjectField(std::string_view name, Ref<Object>& value, Accepts accepts) override;
    void ArrayField(std::string_view name, Array& array) override;
    void StructField(std::string_view name, Struct& value) override;
    using FieldVisitor::Field;

private:
    rapidjson::Value& Put(std::string_view name, rapidjson::Value value);
    void Floats(std::string_view name, std::initializer_list<std::pair<const char*, float>> parts);

    std::vector<rapidjson::Value*> m_stack;
    Allocator& m_allocator;
    RefWriter m_refWriter;
};

// Math values as JSON objects ({"x":..,"y":..,"z":..}); shared with the object tree format.
rapidjson::Value Vector3Json(Vector3 v, rapidjson::Document::AllocatorType& allocator);
// Reads members present in the object; false when `json` is not an object of numbers.
bool ReadVector3(const rapidjson::Value& json, Vector3& v);

} // namespace kx::engine::detail
