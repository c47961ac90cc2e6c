#include "platform/engine/content/LoadedAssets.h"

#include "platform/engine/content/Sprite.h"

namespace kx::engine {

Object* LoadedAssets::Find(int index, AssetType type) {
    bool sprite = type == AssetType::Sprite;
    if (auto it = m_objects.find({index, sprite}); it != m_objects.end() && it->second)
        return it->second.Get();
    if (!sprite) return nullptr;
    auto texture = m_objects.find({index, false});
    return texture != m_objects.end() && texture->second ? Keep(index, type, texture->second.Get()) : nullptr;
}

Object* LoadedAssets::Keep(int index, AssetType type, Object* made) {
    if (!made) return nullptr;
    m_objects[{index, false}] = made;
    if (type != AssetType::Sprite) return made;
    auto* texture = dynamic_cast<Texture2D*>(made);
    if (!texture) return nullptr;
    Sprite* sprite = Sprite::Create(
        texture, Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())));
    if (sprite) m_objects[{index, true}] = sprite;
    return sprite;
}

void LoadedAssets::Clear(bool destroy) {
    if (destroy) {
        for (auto& [key, ref] : m_objects) {
            Object* object = ref.Get();
            if (auto* asset = dynamic_cast<AssetObject*>(object))
                DestroyAsset(asset);
            else
                DestroyImmediate(object);
        }
    }
    m_objects.clear();
}

} // namespace kx::engine
