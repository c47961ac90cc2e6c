#include "platform/engine/content/LoadedAssets.h"

#include "platform/engine/RefCount.h"
#include "platform/engine/content/Sprite.h"

#include <vector>

namespace kx::engine {

namespace {

std::vector<Ref<Object>>& LeftOvers() {
    static std::vector<Ref<Object>> leftOvers;
    return leftOvers;
}

// Whether a list entry can go: its object is gone, or is an asset that only this entry refers
// to (destroyed now and counted).
bool DropUnused(const Ref<Object>& entry, std::size_t& destroyed) {
    Object* object = entry.Get();
    if (!object) return true;
    auto* asset = dynamic_cast<AssetObject*>(object);
    if (!asset || RefCountOf(*asset) > 1) return false;
    DestroyAsset(asset);
    ++destroyed;
    return true;
}

} // namespace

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
    for (auto& [key, ref] : m_objects) {
        Object* object = ref.Get();
        auto* asset = dynamic_cast<AssetObject*>(object);
        if (!destroy) {
            if (asset) LeftOvers().push_back(asset);
        } else if (asset) {
            DestroyAsset(asset);
        } else {
            DestroyImmediate(object);
        }
    }
    m_objects.clear();
}

std::size_t LoadedAssets::DestroyUnused() {
    std::size_t destroyed = 0;
    std::erase_if(m_objects, [&](const auto& entry) { return DropUnused(entry.second, destroyed); });
    return destroyed;
}

std::size_t LoadedAssets::DestroyUnusedLeftOvers() {
    std::size_t destroyed = 0;
    std::erase_if(LeftOvers(), [&](const Ref<Object>& entry) { return DropUnused(entry, destroyed); });
    return destroyed;
}

} // namespace kx::engine
