#include "platform/engine/content/Material.h"

namespace kx::engine {

Material* Material::Create(std::string name, MaterialData data) {
    return AdoptAsset(std::unique_ptr<Material>(new Material(std::move(name), std::move(data))));
}

Material* Material::Create(const Material& source) {
    return Create(source.name(), source.m_data);
}

bool Material::HasProperty(std::string_view property) const {
    std::string key(property);
    return m_data.textures.count(key) || m_data.floats.count(key) || m_data.colors.count(key);
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
    auto it = m_data.textures.find(std::string(property));
    return it == m_data.textures.end() ? Vector2{0, 0} : it->second.offset;
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
    m_data.textures[std::string(property)].offset = offset;
}

Vector2 Material::GetTextureScale(std::string_view property) const {
    auto it = m_data.textures.find(std::string(property));
    return it == m_data.textures.end() ? Vector2{1, 1} : it->second.scale;
}

void Material::SetTextureScale(std::string_view property, Vector2 scale) {
    m_data.textures[std::string(property)].scale = scale;
}

float Material::GetFloat(std::string_view property) const {
    auto it = m_data.floats.find(std::string(property));
    return it == m_data.floats.end() ? 0.f : it->second;
}

void Material::SetFloat(std::string_view property, float value) {
    m_data.floats[std::string(property)] = value;
}

Color Material::GetColor(std::string_view property) const {
    auto it = m_data.colors.find(std::string(property));
    return it == m_data.colors.end() ? Color::white() : it->second;
}

void Material::SetColor(std::string_view property, Color value) {
    m_data.colors[std::string(property)] = value;
}

} // namespace kx::engine
