#pragma once
// A material: shader name and its properties (texture offsets and scales, floats, colours).
#include "platform/engine/content/AssetObject.h"
#include "platform/engine/content/MaterialData.h"

namespace kx::engine {

class Material final : public AssetObject {
public:
    static Material* Create(std::string name, MaterialData data);
    // A copy with the same shader and properties (for per-object changes).
    static Material* Create(const Material& source);

    const std::string& shaderName() const { return m_data.shader; }
    bool HasProperty(std::string_view property) const;
    // (0, 0) and (1, 1) for a property the material does not have.
    Vector2 GetTextureOffset(std::string_view property) const;
    void SetTextureOffset(std::string_view property, Vector2 offset);
    Vector2 GetTextureScale(std::string_view property) const;
    void SetTextureScale(std::string_view property, Vector2 scale);
    // "_MainTex".
    Vector2 mainTextureOffset() const { return GetTextureOffset("_MainTex"); }
    void SetMainTextureOffset(Vector2 offset) { SetTextureOffset("_MainTex", offset); }
    float GetFloat(std::string_view property) const; // 0 when absent
    void SetFloat(std::string_view property, float value);
    Color GetColor(std::string_view property) const; // white when absent
    void SetColor(std::string_view property, Color value);
    const MaterialData& data() const { return m_data; }
    AssetType assetType() const override { return AssetType::Material; }

private:
    Material(std::string name, MaterialData data) : AssetObject(std::move(name)), m_data(std::move(data)) {}
    MaterialData m_data;
};

} // namespace kx::engine
