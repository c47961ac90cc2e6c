#pragma once
// A rectangle of a texture with a pivot, as UI images and renderers show it.
#include "platform/engine/Math.h"
#include "platform/engine/content/Texture2D.h"

namespace kx::engine {

class Sprite final : public AssetObject {
public:
    // pivot is relative to the rectangle: (0.5, 0.5) is its centre. nullptr (error log) when
    // texture is null or the rectangle is not inside it.
    static Sprite* Create(Texture2D* texture, const Rect& rect, const Vector2& pivot = {0.5f, 0.5f},
                          float pixelsPerUnit = 100.f);

    // Null once the texture is destroyed.
    Texture2D* texture() const { return m_texture.Get(); }
    const Rect& rect() const { return m_rect; }
    const Rect& textureRect() const { return m_rect; }
    // In pixels from the rectangle's bottom-left corner.
    Vector2 pivot() const { return {m_pivot.x * m_rect.width, m_pivot.y * m_rect.height}; }
    const Vector2& normalizedPivot() const { return m_pivot; }
    float pixelsPerUnit() const { return m_pixelsPerUnit; }
    AssetType assetType() const override { return AssetType::Sprite; }

private:
    Sprite(std::string name, Texture2D* texture, const Rect& rect, const Vector2& pivot, float ppu)
        : AssetObject(std::move(name)), m_texture(texture), m_rect(rect), m_pivot(pivot),
          m_pixelsPerUnit(ppu) {}
    Ref<Texture2D> m_texture;
    Rect m_rect;
    Vector2 m_pivot;
    float m_pixelsPerUnit;
};

} // namespace kx::engine
