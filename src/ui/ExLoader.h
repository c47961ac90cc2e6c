#pragma once

#include "platform/engine/Ref.h"
#include "platform/engine/content/Texture2D.h"
#include "platform/kelp/GLoader.h"
#include "src/ui/ExLoadCreateDownLoad.h"

#include <functional>
#include <string>

namespace kx {

// The image loader of every window (installed by ExUIPackage::InitGlint). A url that is not a
// package item is one of: "tex://" + an image of the shell's own assets (through the texture
// cache), a web image (downloaded once, then read from its local copy under the persistent data
// directory), or an image file of the streaming assets ("LocalRes/" pieces are dropped). Package
// items named "i18n..." show their "cha..." counterpart when the package has one.
class ExLoader : public kelp::GLoader {
public:
    static inline const std::string URL_PREFIX = "tex://";
    static inline const std::string I18N_PREFIX = "i18n";
    static inline const std::string URL_HTTPS = "https://";
    static inline const std::string URL_HTTP = "http://";
    static inline const std::string File_PREFIX = "file:";

    // The persistent data directory; local copies of web images live below it.
    std::string URL_ROOT;
    // Whether "tex://" images load asynchronously.
    bool isAsyn = false;
    // While a download runs.
    engine::Ref<ExLoadCreateDownLoad> mExLoadCreateDownLoad;
    std::function<void()> StarDownFunc;
    std::function<void(int percent)> DownFunc;
    std::function<void()> EndDownFunc;
    std::function<void()> ErrorDownFunc;

    ExLoader();

    void StopDownImage();
    // The image file decoded into a new texture of the screen's size (the image's size once
    // decoded; bytes that do not decode leave it empty); null when the file cannot be read.
    static engine::Texture2D* GetNativeFile(const std::string& path);

protected:
    void LoadExternal() override;
    // Cached textures only lose the reference (the cache's sweep releases them); a texture the
    // loader made itself for a web, local or streaming-assets image is destroyed with its last one.
    void FreeExternal(const kelp::NTexturePtr& texture) override;
    void LoadFromPackage(const std::string& itemURL) override;

private:
    void LoadCachedImage();
    void LoadWebImage();
    void LoadStreamingImage();
    void Show(const kelp::NTexturePtr& texture);
    // Shows a texture no cache holds; it belongs to this loader.
    void ShowOwned(engine::Texture2D* texture);
    std::weak_ptr<ExLoader> weakSelf();

    kelp::NTexturePtr m_ownedTexture;
};

} // namespace kx
