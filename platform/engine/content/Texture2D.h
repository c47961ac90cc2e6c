#pragma once
// An RGBA32 texture in memory (headless: no GPU copy).
#include "platform/engine/content/AssetObject.h"
#include "platform/engine/content/ImageCodec.h"

namespace kx::engine {

class Texture2D final : public AssetObject {
public:
    // Transparent black pixels; sizes below 1 become 1.
    static Texture2D* Create(int width, int height, std::string name = {});
    static Texture2D* Create(Image image, std::string name = {});

    int width() const { return m_width; }
    int height() const { return m_height; }
    // width * height * 4 bytes, rows top to bottom.
    const std::string& pixels() const { return m_pixels; }
    // Replaces size and pixels with the decoded PNG or JPEG; false (texture unchanged) when
    // the bytes are not one.
    bool LoadImage(std::string_view bytes);
    std::string EncodeToPNG() const;
    AssetType assetType() const override { return AssetType::Texture2D; }

private:
    Texture2D(std::string name, int width, int height, std::string pixels)
        : AssetObject(std::move(name)), m_width(width), m_height(height), m_pixels(std::move(pixels)) {}
    int m_width;
    int m_height;
    std::string m_pixels;
};

} // namespace kx::engine
