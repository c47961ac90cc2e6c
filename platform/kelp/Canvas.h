#pragma once
// An RGBA image in memory (8 bits a channel, rows top to bottom) and the few drawing operations
// the UI renderer composes frames from. Colours are 0xRRGGBBAA with straight alpha; everything is
// drawn source over destination into a frame that starts opaque. A pixel is covered when its
// centre lies in the shape. Drawing stays inside the clip rectangle.
#include <cstdint>
#include <string>
#include <vector>

namespace kx::kelp {

struct PixelRect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // [x0, x1) x [y0, y1)
    bool empty() const { return x1 <= x0 || y1 <= y0; }
    PixelRect Intersect(const PixelRect& o) const;
};

// A rectangle in pixel coordinates that need not be whole; x1 < x0 mirrors an image.
struct FloatRect {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The pixels whose centres it covers.
    PixelRect Pixels() const;
};

class Canvas {
public:
    Canvas() = default;
    Canvas(int width, int height) { Resize(width, height); }

    // Sizes below 1 become 1; the clip becomes the whole image. The pixels are undefined until
    // Clear.
    void Resize(int width, int height);
    int width() const { return m_width; }
    int height() const { return m_height; }
    const std::vector<std::uint8_t>& pixels() const { return m_pixels; }
    std::uint32_t Pixel(int x, int y) const;

    const PixelRect& clip() const { return m_clip; }
    // Intersected with the image.
    void SetClip(const PixelRect& clip);
    void ResetClip() { m_clip = {0, 0, m_width, m_height}; }

    // Sets every pixel (ignores the clip).
    void Clear(std::uint32_t color);
    void FillRect(const FloatRect& rect, std::uint32_t color);
    // A frame `thickness` pixels wide just inside the rectangle.
    void StrokeRect(const FloatRect& rect, float thickness, std::uint32_t color);
    // `region` of an RGBA image `srcWidth` pixels wide, scaled to `dest` (nearest pixel), its
    // alpha multiplied by `alpha`.
    void DrawImage(const std::uint8_t* src, int srcWidth, const PixelRect& region, const FloatRect& dest,
                   std::uint8_t alpha = 255);
    // An 8-bit coverage mask (a glyph) at (x, y), `pitch` bytes a row, in `color`.
    void DrawMask(const std::uint8_t* mask, int width, int height, int pitch, int x, int y,
                  std::uint32_t color);

    // The image as a PNG; empty when it cannot be encoded.
    std::string EncodePng() const;
    // Writes the PNG to `path` (its directory must exist); false with `error` set otherwise.
    bool WritePng(const std::string& path, std::string& error) const;

private:
    int m_width = 0, m_height = 0;
    std::vector<std::uint8_t> m_pixels;
    PixelRect m_clip;
};

} // namespace kx::kelp
