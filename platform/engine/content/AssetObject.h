#pragma once
// Engine objects that are assets: text, textures, sprites, audio clips, materials and the
// bundle manifest. The engine owns them (hold Ref<T> across frames); they are destroyed by
// Destroy / DestroyImmediate, DestroyAsset, Unload(true) of the bundle they came from, or by
// Resources::UnloadAsset / UnloadUnusedAssets, after which their Refs read as null. Main thread
// only.
#include "platform/engine/Object.h"
#include "platform/engine/content/BundleFormat.h"

#include <memory>
#include <string>

namespace kx::engine {

class AssetObject : public Object {
public:
    const std::string& name() const override { return m_name; }
    void SetName(std::string name) override { m_name = std::move(name); }
    virtual AssetType assetType() const = 0;

protected:
    explicit AssetObject(std::string name) : m_name(std::move(name)) {}
    void DestroyDetached() override;

private:
    std::string m_name;
};

// Hands a new asset object to the engine and returns it.
AssetObject* AdoptAsset(std::unique_ptr<AssetObject> asset);
template <class T> T* AdoptAsset(std::unique_ptr<T> asset) {
    return static_cast<T*>(AdoptAsset(std::unique_ptr<AssetObject>(std::move(asset))));
}
// Destroys an asset object now; nothing for nullptr or an object the engine does not own.
void DestroyAsset(AssetObject* asset);
// Asset objects alive (for leak checks in tests).
std::size_t LiveAssetCount();

// Whether an object is of the asked type (Object accepts any).
bool IsAssetOfType(const Object* object, AssetType type);

} // namespace kx::engine
