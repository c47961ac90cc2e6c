/*
 * Makes sprites only from a texture and a rectangle of positive size that lies within it, and
 * names each after its texture.
 */
#include "platform/engine/content/Sprite.h"

#include "platform/engine/Debug.h"

namespace kx::engine {

Sprite* Sprite::Create(Texture2D* texture, const Rect& rect, const Vector2& pivot, float pixelsPerUnit) {
    if (!texture) {
        Debug::LogError("Sprite.Create: the texture is null");
        return nullptr;
    }
    // Touching the edge is allowed: in a texture 64 wide, x 32 with width 32 fits, but width 33 is
    // refused.
    if (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
        rect.x + rect.width > texture->width() || rect.y + rect.height > texture->height()) {
        Debug::LogError("Sprite.Create: the rectangle is not inside the texture " + texture->name());
        return nullptr;
    }
    return AdoptAsset(
        std::unique_ptr<Sprite>(new Sprite(texture->name(), texture, rect, pivot, pixelsPerUnit)));
}

} // namespace kx::engine
