/*
 * Moves field values between C++ objects and JSON: the reader fills the variables it is given from
 * JSON members, the writer adds members made from them. Both keep a stack whose top is the JSON
 * value being worked on; arrays and structs push their own value, let their elements or members
 * call back into the same reader or writer, and pop it again. Reading is lenient: a missing member
 * leaves the field alone silently, a wrong type does so with a warning. Object references are
 * translated by functions passed to the constructors.
 */
#include "platform/engine/detail/JsonFields.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"

#include <cmath>
#include <limits>

namespace kx::engine::detail {

namespace {

// Copies the name into the allocator, so the member does not depend on how long the caller's
// string lives.
rapidjson::Value Key(std::string_view name, rapidjson::Document::AllocatorType& allocator) {
    return rapidjson::Value(name.data(), static_cast<rapidjson::SizeType>(name.size()), allocator);
}

// Reads the numeric members named in parts; false when json is not an object or a member is
// not a number.
bool ReadFloats(const rapidjson::Value& json, std::initializer_list<std::pair<const char*, float*>> parts) {
    if (!json.IsObject()) return false;
    // This pass only checks and the next one stores, so a bad member leaves all targets untouched:
    // {"x": 1, "y": "a"} returns false without setting x. Absent members are skipped, so {"y": 5}
    // turns (1, 2, 3) into (1, 5, 3).
    for (auto [key, target] : parts) {
        auto it = json.FindMember(key);
        if (it == json.MemberEnd()) continue;
        if (!it->value.IsNumber()) return false;
    }
    for (auto [key, target] : parts)
        if (auto it = json.FindMember(key); it != json.MemberEnd())
            *target = static_cast<float>(it->value.GetDouble());
    return true;
}

} // namespace

// Widening a float to double is exact, so the cast back in ReadFloats restores the same value.
rapidjson::Value Vector3Json(Vector3 v, rapidjson::Document::AllocatorType& allocator) {
    rapidjson::Value out(rapidjson::kObjectType);
    out.AddMember("x", static_cast<double>(v.x), allocator);
    out.AddMember("y", static_cast<double>(v.y), allocator);
    out.AddMember("z", static_cast<double>(v.z), allocator);
    return out;
}

bool ReadVector3(const rapidjson::Value& json, Vector3& v) {
    return ReadFloats(json, {{"x", &v.x}, {"y", &v.y}, {"z", &v.z}});
}

// ---- reader

JsonFieldReader::JsonFieldReader(const rapidjson::Value& fields, std::string context, Resolver resolver)
    : m_stack{&fields}, m_context(std::move(context)), m_resolver(std::move(resolver)) {}

// An empty name means the current value itself, which is how array elements, having no names, are
// read. A named lookup in something that is not an object counts as missing, so it gives no
// warning.
const rapidjson::Value* JsonFieldReader::Lookup(std::string_view name) const {
    const rapidjson::Value* current = m_stack.back();
    if (name.empty()) return current;
    if (!current->IsObject()) return nullptr;
    // StringRef points at the name without copying it; the key is needed only during this search.
    auto it = current->FindMember(rapidjson::Value(rapidjson::StringRef(name.data(), name.size())));
    return it == current->MemberEnd() ? nullptr : &it->value;
}

void JsonFieldReader::Mismatch(std::string_view name, const char* expected) const {
    Debug::LogWarning("Field '" + std::string(name) + "' of " + m_context + " is not " + expected +
                      "; left unchanged");
}

void JsonFieldReader::Field(std::string_view name, bool& value) {
    // Both branches of the conditional must have the same type, hence the cast of the assignment
    // to void to match Mismatch.
    if (const auto* v = Lookup(name)) v->IsBool() ? void(value = v->GetBool()) : Mismatch(name, "a boolean");
}

void JsonFieldReader::Field(std::string_view name, int32_t& value) {
    const auto* v = Lookup(name);
    if (!v) return;
    // Whole numbers written as doubles are accepted too: 3.0 gives 3, while 3.5 and 2147483648 are
    // refused. The range test comes before the cast because converting an out-of-range double is
    // undefined behaviour.
    if (v->IsInt()) {
        value = v->GetInt();
    } else if (v->IsNumber() && std::trunc(v->GetDouble()) == v->GetDouble() &&
               std::abs(v->GetDouble()) <= std::numeric_limits<int32_t>::max()) {
        value = static_cast<int32_t>(v->GetDouble());
    } else {
        Mismatch(name, "a 32-bit integer");
    }
}

void JsonFieldReader::Field(std::string_view name, int64_t& value) {
    const auto* v = Lookup(name);
    if (!v) return;
    // For doubles, the bound 9.2e18 lies just below 2^63 (about 9.223e18), so the cast cannot
    // overflow. Integers above the signed range, such as 10000000000000000000, fail both tests and
    // are reported.
    if (v->IsInt64()) {
        value = v->GetInt64();
    } else if (v->IsNumber() && std::trunc(v->GetDouble()) == v->GetDouble() &&
               std::abs(v->GetDouble()) < 9.2e18) {
        value = static_cast<int64_t>(v->GetDouble());
    } else {
        Mismatch(name, "an integer");
    }
}

void JsonFieldReader::Field(std::string_view name, float& value) {
    if (const auto* v = Lookup(name))
        v->IsNumber() ? void(value = static_cast<float>(v->GetDouble())) : Mismatch(name, "a number");
}

void JsonFieldReader::Field(std::string_view name, double& value) {
    if (const auto* v = Lookup(name))
        v->IsNumber() ? void(value = v->GetDouble()) : Mismatch(name, "a number");
}

// Assigning with the explicit length keeps text after an embedded NUL character.
void JsonFieldReader::Field(std::string_view name, std::string& value) {
    if (const auto* v = Lookup(name))
        v->IsString() ? void(value.assign(v->GetString(), v->GetStringLength())) : Mismatch(name, "a string");
}

// The copy starts from the current value, so a partial vector changes only what it names: {"x": 5}
// read into (1, 2) gives (5, 2).
void JsonFieldReader::Field(std::string_view name, Vector2& value) {
    Vector2 r = value;
    if (const auto* v = Lookup(name))
        ReadFloats(*v, {{"x", &r.x}, {"y", &r.y}}) ? void(value = r) : Mismatch(name, "a vector");
}

void JsonFieldReader::Field(std::string_view name, Vector3& value) {
    Vector3 r = value;
    if (const auto* v = Lookup(name)) ReadVector3(*v, r) ? void(value = r) : Mismatch(name, "a vector");
}

void JsonFieldReader::Field(std::string_view name, Quaternion& value) {
    Quaternion r = value;
    if (const auto* v = Lookup(name))
        ReadFloats(*v, {{"x", &r.x}, {"y", &r.y}, {"z", &r.z}, {"w", &r.w}}) ? void(value = r)
                                                                             : Mismatch(name, "a quaternion");
}

void JsonFieldReader::Field(std::string_view name, Color& value) {
    Color r = value;
    if (const auto* v = Lookup(name))
        ReadFloats(*v, {{"r", &r.r}, {"g", &r.g}, {"b", &r.b}, {"a", &r.a}}) ? void(value = r)
                                                                             : Mismatch(name, "a colour");
}

void JsonFieldReader::Field(std::string_view name, Rect& value) {
    Rect r = value;
    if (const auto* v = Lookup(name))
        ReadFloats(*v, {{"x", &r.x}, {"y", &r.y}, {"width", &r.width}, {"height", &r.height}})
            ? void(value = r)
            : Mismatch(name, "a rectangle");
}

// JSON null clears the reference, whereas one that cannot be resolved or has the wrong type leaves
// the old target in place with a warning.
void JsonFieldReader::ObjectField(std::string_view name, Ref<Object>& value, Accepts accepts) {
    const auto* v = Lookup(name);
    if (!v) return;
    if (v->IsNull()) {
        value = nullptr;
        return;
    }
    std::string error;
    // Without a resolver no reference resolves, and the empty error below becomes "not a
    // reference".
    Object* target = m_resolver ? m_resolver(*v, error) : nullptr;
    if (!target) {
        Debug::LogWarning("Field '" + std::string(name) + "' of " + m_context + ": " +
                          (error.empty() ? "not a reference" : error) + "; left unchanged");
        return;
    }
    // Ref<Object> says nothing about the type the field really wants, so accepts is what guards
    // it; value is assigned only after the target or its Transform has passed.
    if (!accepts(target)) {
        // A reference to an object stands for its Transform where a Transform is wanted.
        auto* go = dynamic_cast<GameObject*>(target);
        if (go && accepts(&go->transform())) {
            target = &go->transform();
        } else {
            Mismatch(name, "a reference of the right type");
            return;
        }
    }
    value = Ref<Object>(target);
}

void JsonFieldReader::ArrayField(std::string_view name, Array& array) {
    const auto* v = Lookup(name);
    if (!v) return;
    if (!v->IsArray()) return Mismatch(name, "an array");
    // The field takes the length of the JSON array, growing or shrinking; an empty array empties
    // it.
    array.resize(v->Size());
    for (rapidjson::SizeType i = 0; i < v->Size(); ++i) {
        // While an element is on top of the stack, a field with an empty name reads the element
        // itself and a named one reads a member of it. Push and pop must stay paired, or later
        // fields would be looked up in the wrong value.
        m_stack.push_back(&(*v)[i]);
        array.VisitElement(i, *this);
        m_stack.pop_back();
    }
}

void JsonFieldReader::StructField(std::string_view name, Struct& value) {
    const auto* v = Lookup(name);
    if (!v) return;
    if (!v->IsObject()) return Mismatch(name, "an object");
    m_stack.push_back(v);
    value.Visit(*this);
    m_stack.pop_back();
}

// ---- writer

JsonFieldWriter::JsonFieldWriter(rapidjson::Value& object, Allocator& allocator, RefWriter refWriter)
    : m_stack{&object}, m_allocator(allocator), m_refWriter(std::move(refWriter)) {}

// Adds the value to the container on top of the stack, ignoring the name if that is an array, and
// returns a reference to where it now lives. Adding a sibling may move the container's storage, so
// the reference holds only until then. Existing members are not searched: writing a name twice
// gives two members.
rapidjson::Value& JsonFieldWriter::Put(std::string_view name, rapidjson::Value value) {
    rapidjson::Value& top = *m_stack.back();
    if (top.IsArray()) {
        top.PushBack(value, m_allocator);
        return top[top.Size() - 1];
    }
    top.AddMember(Key(name, m_allocator), value, m_allocator);
    return (top.MemberEnd() - 1)->value;
}

void JsonFieldWriter::Floats(std::string_view name,
                             std::initializer_list<std::pair<const char*, float>> parts) {
    rapidjson::Value out(rapidjson::kObjectType);
    // StringRef stores the key's pointer without copying it, so keys must outlive the document;
    // the callers below pass string literals.
    for (auto [key, v] : parts)
        out.AddMember(rapidjson::StringRef(key), static_cast<double>(v), m_allocator);
    Put(name, std::move(out));
}

void JsonFieldWriter::Field(std::string_view name, bool& value) {
    Put(name, rapidjson::Value(value));
}
void JsonFieldWriter::Field(std::string_view name, int32_t& value) {
    Put(name, rapidjson::Value(value));
}
void JsonFieldWriter::Field(std::string_view name, int64_t& value) {
    Put(name, rapidjson::Value(value));
}
void JsonFieldWriter::Field(std::string_view name, float& value) {
    Put(name, rapidjson::Value(static_cast<double>(value)));
}
void JsonFieldWriter::Field(std::string_view name, double& value) {
    Put(name, rapidjson::Value(value));
}
void JsonFieldWriter::Field(std::string_view name, std::string& value) {
    // Copies the text into the allocator with its explicit length, so embedded NUL characters
    // survive and the field may change afterwards.
    Put(name, rapidjson::Value(value.data(), static_cast<rapidjson::SizeType>(value.size()), m_allocator));
}
void JsonFieldWriter::Field(std::string_view name, Vector2& v) {
    Floats(name, {{"x", v.x}, {"y", v.y}});
}
void JsonFieldWriter::Field(std::string_view name, Vector3& v) {
    Floats(name, {{"x", v.x}, {"y", v.y}, {"z", v.z}});
}
void JsonFieldWriter::Field(std::string_view name, Quaternion& q) {
    Floats(name, {{"x", q.x}, {"y", q.y}, {"z", q.z}, {"w", q.w}});
}
void JsonFieldWriter::Field(std::string_view name, Color& c) {
    Floats(name, {{"r", c.r}, {"g", c.g}, {"b", c.b}, {"a", c.a}});
}
void JsonFieldWriter::Field(std::string_view name, Rect& r) {
    Floats(name, {{"x", r.x}, {"y", r.y}, {"width", r.width}, {"height", r.height}});
}

// The type filter matters only when reading. An empty reference is written as JSON null, which the
// reader turns back into an empty one.
void JsonFieldWriter::ObjectField(std::string_view name, Ref<Object>& value, Accepts) {
    Object* target = value.Get();
    Put(name, target ? m_refWriter(target, m_allocator) : rapidjson::Value(rapidjson::kNullType));
}

void JsonFieldWriter::ArrayField(std::string_view name, Array& array) {
    // The empty array is placed first and then filled where it lies. Its address stays valid
    // meanwhile, because until the pop additions go into this array and not into its parent.
    rapidjson::Value& placed = Put(name, rapidjson::Value(rapidjson::kArrayType));
    m_stack.push_back(&placed);
    for (std::size_t i = 0; i < array.size(); ++i)
        array.VisitElement(i, *this);
    m_stack.pop_back();
}

// Works like ArrayField with an object: a struct "pos" first adds "pos": {}, then its members are
// put inside. Within an array the struct is appended as an unnamed element.
void JsonFieldWriter::StructField(std::string_view name, Struct& value) {
    rapidjson::Value& placed = Put(name, rapidjson::Value(rapidjson::kObjectType));
    m_stack.push_back(&placed);
    value.Visit(*this);
    m_stack.pop_back();
}

} // namespace kx::engine::detail
