/*
 * Creates textures blank or from a decoded image, and reloads or encodes them, setting width,
 * height and pixels together so that they stay in step.
 */
#include "platform/engine/content/Texture2D.h"

#include <algorithm>

namespace kx::engine {

Texture2D* Texture2D::Create(int width, int height, std::string name) {
    width = std::clamp(width, 1, kMaxImageDimension);
    height = std::clamp(height, 1, kMaxImageDimension);
    // The cast comes first so that the product is computed in size_t, not int. A 4 by 2 texture
    // takes 32 bytes.
    std::string pixels(static_cast<size_t>(width) * height * 4, '\0');
    return AdoptAsset(
        std::unique_ptr<Texture2D>(new Texture2D(std::move(name), width, height, std::move(pixels))));
}

Texture2D* Texture2D::Create(Image image, std::string name) {
    return AdoptAsset(std::unique_ptr<Texture2D>(
        new Texture2D(std::move(name), image.width, image.height, std::move(image.rgba))));
}

bool Texture2D::LoadImage(std::string_view bytes) {
    std::string error;
    auto image = DecodeImage(bytes, error);
    // Returning before any member is assigned keeps the old picture intact.
    if (!image) return false;
    m_width = image->width;
    m_height = image->height;
    m_pixels = std::move(image->rgba);
    return true;
}

std::string Texture2D::EncodeToPNG() const {
    return EncodePng(m_width, m_height, m_pixels);
}

} // namespace kx::engine
