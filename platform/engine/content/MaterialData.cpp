#include "platform/engine/content/MaterialData.h"

#include "platform/engine/content/BundleFormat.h"
#include "platform/engine/content/JsonMember.h"

#include <fmt/format.h>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

namespace kx::engine {

namespace {

using Value = rapidjson::Value;

// [n, n, ...] of exactly `count` numbers.
bool ReadNumbers(const Value& v, float* out, rapidjson::SizeType count) {
    if (!v.IsArray() || v.Size() != count) return false;
    for (rapidjson::SizeType i = 0; i < count; ++i) {
        if (!v[i].IsNumber()) return false;
        out[i] = v[i].GetFloat();
    }
    return true;
}

bool ReadVector2(const Value& v, Vector2& out) {
    float n[2];
    if (!ReadNumbers(v, n, 2)) return false;
    out = {n[0], n[1]};
    return true;
}

bool ReadColor(const Value& v, Color& out) {
    float n[4];
    if (!ReadNumbers(v, n, 4)) return false;
    out = {n[0], n[1], n[2], n[3]};
    return true;
}

bool ReadSlot(const Value& v, MaterialData::TextureSlot& slot) {
    if (!v.IsObject()) return false;
    for (const auto& m : v.GetObject()) {
        std::string_view key = m.name.GetString();
        if (key == "texture") {
            if (!m.value.IsString()) return false;
            slot.texture = m.value.GetString();
        } else if (key == "offset") {
            if (!ReadVector2(m.value, slot.offset)) return false;
        } else if (key == "scale") {
            if (!ReadVector2(m.value, slot.scale)) return false;
        }
    }
    return true;
}

} // namespace

std::optional<MaterialData> MaterialData::Parse(std::string_view json, std::string& error) {
    rapidjson::Document doc;
    if (!ParseFormatTagged(doc, json, kMaterialFormat, "material", "material", error)) return std::nullopt;
    MaterialData data;
    auto bad = [&](std::string_view what) {
        error = fmt::format("the material's \"{0}\" is not valid", what);
        return std::nullopt;
    };
    if (auto shader = doc.FindMember("shader"); shader != doc.MemberEnd()) {
        if (!shader->value.IsString()) return bad("shader");
        data.shader = shader->value.GetString();
    }
    if (auto textures = doc.FindMember("textures"); textures != doc.MemberEnd()) {
        if (!textures->value.IsObject()) return bad("textures");
        for (const auto& m : textures->value.GetObject())
            if (!ReadSlot(m.value, data.textures[m.name.GetString()])) return bad(m.name.GetString());
    }
    if (auto floats = doc.FindMember("floats"); floats != doc.MemberEnd()) {
        if (!floats->value.IsObject()) return bad("floats");
        for (const auto& m : floats->value.GetObject()) {
            if (!m.value.IsNumber()) return bad(m.name.GetString());
            data.floats[m.name.GetString()] = m.value.GetFloat();
        }
    }
    if (auto colors = doc.FindMember("colors"); colors != doc.MemberEnd()) {
        if (!colors->value.IsObject()) return bad("colors");
        for (const auto& m : colors->value.GetObject()) {
            if (!ReadColor(m.value, data.colors[m.name.GetString()])) return bad(m.name.GetString());
        }
    }
    return data;
}

std::string MaterialData::ToJson() const {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    auto numbers = [&](std::initializer_list<float> values) {
        w.StartArray();
        for (float f : values)
            w.Double(f);
        w.EndArray();
    };
    w.StartObject();
    w.Key("format");
    w.String(kMaterialFormat.data(), static_cast<rapidjson::SizeType>(kMaterialFormat.size()));
    w.Key("shader");
    w.String(shader);
    w.Key("textures");
    w.StartObject();
    for (const auto& [name, slot] : textures) {
        w.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        w.StartObject();
        w.Key("texture");
        w.String(slot.texture);
        w.Key("offset");
        numbers({slot.offset.x, slot.offset.y});
        w.Key("scale");
        numbers({slot.scale.x, slot.scale.y});
        w.EndObject();
    }
    w.EndObject();
    w.Key("floats");
    w.StartObject();
    for (const auto& [name, value] : floats) {
        w.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        w.Double(value);
    }
    w.EndObject();
    w.Key("colors");
    w.StartObject();
    for (const auto& [name, c] : colors) {
        w.Key(name.c_str(), static_cast<rapidjson::SizeType>(name.size()));
        numbers({c.r, c.g, c.b, c.a});
    }
    w.EndObject();
    w.EndObject();
    return buffer.GetString();
}

} // namespace kx::engine
