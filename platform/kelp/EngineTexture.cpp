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

void EngineTexture::Destroy() {
    engine::DestroyAsset(m_texture.Get());
}

NTexturePtr MakeNTexture(engine::Texture2D* texture, const engine::Rect& region, DestroyMethod method) {
    return std::make_shared<NTexture>(std::make_shared<EngineTexture>(texture), region, method);
}

} // namespace kx::kelp
