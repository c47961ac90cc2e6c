#pragma once
// An image loader. A "ui://" url shows an image item of an added package; any other url is an
// external image, loaded by LoadExternal. Applications replace the external-image hook by
// installing a GLoader subclass with UIObjectFactory::SetLoaderExtension; the subclass reports
// with onExternalLoadSuccess / onExternalLoadFailed, at once or later.
#include "platform/kelp/GObject.h"
#include "platform/kelp/NTexture.h"

namespace kx::kelp {

class GLoader : public GObject {
public:
    const char* kindName() const override { return "loader"; }

    const std::string& url() const { return m_url; }
    // A different url frees what is shown and loads the new one.
    void SetURL(const std::string& url);

    // What is shown, or null.
    const NTexturePtr& texture() const { return m_texture; }
    // The last load failed (the loader shows its error sign).
    bool errorState() const { return m_error; }

    // Frees the content first.
    void Dispose() override;

protected:
    // Loads `url()`. The base asks the package load function for a texture at the url.
    virtual void LoadExternal();
    // The loader no longer shows `texture`, which came from LoadExternal. The base disposes it.
    virtual void FreeExternal(const NTexturePtr& texture);
    // Loads an image item; the base shows it.
    virtual void LoadFromPackage(const std::string& itemURL);

    // Changes the url without loading again, for an extension that shortens the url it is
    // loading (LoadExternal may call it).
    void ReplaceURL(const std::string& url) { m_url = url; }

    // Reports of LoadExternal. Ignored once the loader is disposed (the texture is then not
    // taken, so FreeExternal is not called for it).
    void onExternalLoadSuccess(const NTexturePtr& texture);
    void onExternalLoadFailed();

private:
    void LoadContent();
    void ClearContent();

    std::string m_url;
    NTexturePtr m_texture;
    bool m_external = false;
    bool m_error = false;
};

} // namespace kx::kelp
