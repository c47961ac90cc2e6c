#pragma once
// The objects loaded from one source (a bundle, the built-in resources), by asset number and
// type, so every load of an asset hands out the same object. An image loaded as a Sprite is
// kept twice: its texture and a sprite covering all of it. Main thread only.
#include "platform/engine/Object.h"
#include "platform/engine/content/BundleFormat.h"

#include <cstddef>
#include <map>
#include <utility>

namespace kx::engine {

class LoadedAssets {
public:
    // The object already made for asset `index` as `type`, or nullptr. For a Sprite whose
    // texture is loaded but not the sprite, the sprite is made now.
    Object* Find(int index, AssetType type);
    // Keeps `made` (made from asset `index`; the texture when a Sprite is asked for) and returns
    // the object to hand out.
    Object* Keep(int index, AssetType type, Object* made);
    // Forgets every object. With `destroy` they are destroyed first (their Refs read as null);
    // without, the asset objects among them stay usable as left-overs (see below).
    void Clear(bool destroy);

    // Unused assets: an asset object (not a template) that no Ref outside its list points at.
    // These destroy the unused ones of this list / of all left-overs and say how many went;
    // destroying a sprite can leave its texture unused, so callers repeat until none goes.
    std::size_t DestroyUnused();
    static std::size_t DestroyUnusedLeftOvers();

private:
    std::map<std::pair<int, bool>, Ref<Object>> m_objects; // (index, as sprite)
};

} // namespace kx::engine
