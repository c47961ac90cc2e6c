/*
 * Presents an engine texture to the toolkit. The reference is looked up anew on each call, so
 * after the engine destroyed the texture the sizes read 0 and the pixels null.
 */
#include "platform/kelp/EngineTexture.h"

namespace kx::kelp {

int EngineTexture::width() const {
    auto* t = m_texture.Get();
    return t ? t->width() : 0;
}

int EngineTexture::height() const {
    auto* t = m_texture.Get();
    return t ? t->height() : 0;
}

const std::uint8_t* EngineTexture::rgba() const {
    auto* t = m_texture.Get();
    return t && !t->pixels().empty() ? reinterpret_cast<const std::uint8_t*>(t->pixels().data()) : nullptr;
}

void EngineTexture::Destroy() {
    engine::DestroyAsset(m_texture.Get());
}

NTexturePtr MakeNTexture(engine::Texture2D* texture, const engine::Rect& region, DestroyMethod method) {
    return std::make_shared<NTexture>(std::make_shared<EngineTexture>(texture), region, method);
}

} // namespace kx::kelp
