/*
 * Turns a url into the texture a loader shows and lets go of it when the url changes or the loader
 * is disposed. SetURL clears the old content, then takes the package path or the external one, and
 * the external path ends in one of the two report methods. m_external remembers where the texture
 * came from and so decides whether FreeExternal gets it.
 */
#include "platform/kelp/GLoader.h"

#include "platform/kelp/Log.h"
#include "platform/kelp/UIPackage.h"

#include <utility>

namespace kx::kelp {

void GLoader::SetURL(const std::string& url) {
    // Setting the same url does not retry a failed load; another url, such as an empty one, has to
    // be set in between.
    if (isDisposed() || url == m_url) return;
    m_url = url;
    LoadContent();
}

void GLoader::Dispose() {
    if (isDisposed()) return;
    ClearContent();
    GObject::Dispose();
}

void GLoader::LoadContent() {
    ClearContent();
    if (m_url.empty()) return;
    if (m_url.starts_with("ui://"))
        LoadFromPackage(m_url);
    else
        LoadExternal();
}

void GLoader::ClearContent() {
    // The fields are emptied first, so an overridden FreeExternal runs with the loader already
    // showing nothing.
    NTexturePtr texture = std::exchange(m_texture, nullptr);
    bool external = std::exchange(m_external, false);
    m_error = false;
    if (texture && external) FreeExternal(texture);
}

void GLoader::LoadExternal() {
    // With no load function installed the asset stays empty, which is reported as a failure.
    PackageAsset asset;
    if (const auto& load = UIPackage::loadFunc())
        RunGuarded("external image load", [&] { asset = load(m_url, PackageAssetKind::Texture); });
    if (asset.texture)
        onExternalLoadSuccess(std::make_shared<NTexture>(asset.texture, asset.destroyMethod));
    else
        onExternalLoadFailed();
}

void GLoader::FreeExternal(const NTexturePtr& texture) {
    texture->Dispose();
}

void GLoader::LoadFromPackage(const std::string& itemURL) {
    auto item = UIPackage::GetItemByURL(itemURL);
    auto package = item ? item->owner() : nullptr;
    NTexturePtr texture =
        package && item->type() == ItemType::Image ? package->GetImageTexture(*item) : nullptr;
    if (!texture) {
        LogWarning("loader '" + name() + "': no image at '" + itemURL + "'");
        m_error = true;
        return;
    }
    // m_external is still false from ClearContent, so the next clear drops this texture without
    // calling FreeExternal.
    m_texture = texture;
}

void GLoader::onExternalLoadSuccess(const NTexturePtr& texture) {
    if (isDisposed() || !texture) return;
    // A second success (a late answer for an earlier url) frees what was shown before.
    if (m_texture && m_external && m_texture != texture) FreeExternal(m_texture);
    m_texture = texture;
    m_external = true;
    m_error = false;
}

void GLoader::onExternalLoadFailed() {
    if (isDisposed()) return;
    m_error = true;
}

} // namespace kx::kelp
