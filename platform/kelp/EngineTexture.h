#pragma once
// The engine's textures seen by the toolkit.
#include "platform/engine/Ref.h"
#include "platform/engine/content/Texture2D.h"
#include "platform/kelp/NTexture.h"

namespace kx::kelp {

class EngineTexture : public NativeTexture {
public:
    explicit EngineTexture(engine::Texture2D* texture) : m_texture(texture) {}

    // Null once the engine destroyed it.
    engine::Texture2D* texture() const { return m_texture.Get(); }
    int width() const override;
    int height() const override;
    const std::uint8_t* rgba() const override;
    void Destroy() override;
    // The texture stays: it belongs to the bundle it was loaded from, whose unload frees it.
    void Unload() override {}

private:
    engine::Ref<engine::Texture2D> m_texture;
};

// A toolkit texture showing `region` of an engine texture.
NTexturePtr MakeNTexture(engine::Texture2D* texture, const engine::Rect& region, DestroyMethod method);

} // namespace kx::kelp
