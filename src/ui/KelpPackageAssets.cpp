#include "src/ui/KelpPackageAssets.h"

#include "platform/engine/content/TextAsset.h"
#include "platform/engine/content/Texture2D.h"
#include "platform/kelp/EngineTexture.h"
#include "src/resources/Asset.h"

#include <utility>

namespace kx {
namespace {

// An atlas loaded through the content loader; unloading it gives its handle back.
class AssetTexture final : public kelp::NativeTexture {
public:
    AssetTexture(Asset::Ptr handle, engine::Texture2D* texture)
        : m_handle(std::move(handle)), m_texture(texture) {}

    int width() const override { return m_texture.width(); }
    int height() const override { return m_texture.height(); }
    // The texture belongs to its bundle: both ways of letting go only give the handle back.
    void Destroy() override { Unload(); }
    void Unload() override {
        if (auto handle = std::exchange(m_handle, nullptr)) handle->Release();
    }

private:
    Asset::Ptr m_handle;
    kelp::EngineTexture m_texture;
};

// A failed load gives its reference back by itself, so only a loaded handle is the caller's.
bool Loaded(const Asset::Ptr& handle) {
    return handle && handle->status == LoadableStatus::SuccessToLoad;
}

} // namespace

kelp::PackageAsset LoadKelpPackageAsset(const std::string& path, kelp::PackageAssetKind kind) {
    kelp::PackageAsset result;
    if (kind == kelp::PackageAssetKind::Description) {
        auto handle = Asset::Load<engine::TextAsset>(path, true);
        if (auto* text = handle ? handle->Get<engine::TextAsset>() : nullptr)
            result.text = std::string(text->text());
        if (Loaded(handle)) handle->Release();
        return result;
    }
    auto handle = Asset::Load<engine::Texture2D>(path, true);
    auto* texture = handle ? handle->Get<engine::Texture2D>() : nullptr;
    if (!texture) {
        if (Loaded(handle)) handle->Release();
        return result;
    }
    result.texture = std::make_shared<AssetTexture>(handle, texture);
    result.destroyMethod = kelp::DestroyMethod::Unload;
    return result;
}

} // namespace kx
