/*
 * Draws rectangles, scaled images and glyph masks into an RGBA buffer by blending pixel by pixel.
 * Shapes with float edges become whole pixels in FloatRect::Pixels, are cut to m_clip, and what is
 * left goes through Blend. SetClip and Resize keep m_clip within the image, so the drawing loops
 * index m_pixels without further bounds checks. Resize may leave old bytes in a new row layout, so
 * Clear has to follow it before anything is drawn.
 */
#include "platform/kelp/Canvas.h"

#include "platform/engine/content/ImageCodec.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace kx::kelp {
namespace {

constexpr std::uint8_t R(std::uint32_t c) {
    return static_cast<std::uint8_t>(c >> 24);
}
constexpr std::uint8_t G(std::uint32_t c) {
    return static_cast<std::uint8_t>(c >> 16);
}
constexpr std::uint8_t B(std::uint32_t c) {
    return static_cast<std::uint8_t>(c >> 8);
}
constexpr std::uint8_t A(std::uint32_t c) {
    return static_cast<std::uint8_t>(c);
}

// (a * b) / 255, rounded.
inline unsigned Mul255(unsigned a, unsigned b) {
    // Rounds without a division, for factors up to 255: 128 * 128 gives t = 16512, then (16512 +
    // 64) >> 8 = 64, where 16384 / 255 is 64.25.
    unsigned t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

inline void Blend(std::uint8_t* d, unsigned r, unsigned g, unsigned b, unsigned a) {
    if (a == 0) return;
    if (a == 255) {
        d[0] = static_cast<std::uint8_t>(r), d[1] = static_cast<std::uint8_t>(g);
        d[2] = static_cast<std::uint8_t>(b), d[3] = 255;
        return;
    }
    // The two weights add up to 255, so no sum leaves a byte: 255 at a = 128 over 255 gives 128 +
    // 127. An opaque destination therefore stays opaque. The old colour is weighted by inv alone,
    // not by its own alpha, which relies on an opaque frame.
    unsigned inv = 255 - a;
    d[0] = static_cast<std::uint8_t>(Mul255(r, a) + Mul255(d[0], inv));
    d[1] = static_cast<std::uint8_t>(Mul255(g, a) + Mul255(d[1], inv));
    d[2] = static_cast<std::uint8_t>(Mul255(b, a) + Mul255(d[2], inv));
    d[3] = static_cast<std::uint8_t>(a + Mul255(d[3], inv));
}

// First pixel whose centre is at or right of `edge` (far-off edges are pulled in first).
int PixelFrom(float edge) {
    // An edge at 2.5 gives pixel 2, whose centre it touches, and 2.6 gives 3. The same rule serves
    // start and end edges, so rectangles sharing an edge neither overlap nor leave a gap. The
    // clamp keeps the cast within int.
    return static_cast<int>(std::ceil(std::clamp(edge, -1.0e8f, 1.0e8f) - 0.5f));
}

} // namespace

// Rectangles that do not meet give x1 <= x0 or y1 <= y0, which empty() reports, so callers test
// that before looping.
PixelRect PixelRect::Intersect(const PixelRect& o) const {
    return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

PixelRect FloatRect::Pixels() const {
    float left = std::min(x0, x1), right = std::max(x0, x1);
    float top = std::min(y0, y1), bottom = std::max(y0, y1);
    // Infinite edges cover nothing instead of being pulled in to the clamp limit.
    if (!std::isfinite(left) || !std::isfinite(right) || !std::isfinite(top) || !std::isfinite(bottom))
        return {};
    return {PixelFrom(left), PixelFrom(top), PixelFrom(right), PixelFrom(bottom)};
}

void Canvas::Resize(int width, int height) {
    m_width = std::max(1, width);
    m_height = std::max(1, height);
    // The cast comes first so that the product is worked out in size_t and not in int.
    m_pixels.resize(static_cast<std::size_t>(m_width) * m_height * 4);
    // The old clip may reach outside the new size, and the drawing loops trust it for their
    // indexing.
    ResetClip();
}

std::uint32_t Canvas::Pixel(int x, int y) const {
    // Outside the image the answer is 0, the same as for a fully transparent black pixel.
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return 0;
    const std::uint8_t* p = &m_pixels[(static_cast<std::size_t>(y) * m_width + x) * 4];
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

void Canvas::SetClip(const PixelRect& clip) {
    m_clip = clip.Intersect({0, 0, m_width, m_height});
}

void Canvas::Clear(std::uint32_t color) {
    const std::uint8_t px[4] = {R(color), G(color), B(color), A(color)};
    std::uint8_t* d = m_pixels.data();
    // One row by pixels, then the other rows copied from it.
    for (int x = 0; x < m_width; ++x)
        std::memcpy(d + x * 4, px, 4);
    const std::size_t row = static_cast<std::size_t>(m_width) * 4;
    for (int y = 1; y < m_height; ++y)
        std::memcpy(d + y * row, d, row);
}

void Canvas::FillRect(const FloatRect& rect, std::uint32_t color) {
    PixelRect p = rect.Pixels().Intersect(m_clip);
    if (p.empty() || A(color) == 0) return;
    for (int y = p.y0; y < p.y1; ++y) {
        std::uint8_t* d = &m_pixels[(static_cast<std::size_t>(y) * m_width + p.x0) * 4];
        for (int x = p.x0; x < p.x1; ++x, d += 4)
            Blend(d, R(color), G(color), B(color), A(color));
    }
}

void Canvas::StrokeRect(const FloatRect& rect, float thickness, std::uint32_t color) {
    float left = std::min(rect.x0, rect.x1), right = std::max(rect.x0, rect.x1);
    float top = std::min(rect.y0, rect.y1), bottom = std::max(rect.y0, rect.y1);
    // Half the shorter side is the limit, so opposite strips cannot overlap: thickness 3 on a 10
    // by 4 rectangle becomes 2, and the top and bottom strips fill it all.
    float t = std::min({thickness, (right - left) / 2, (bottom - top) / 2});
    if (t <= 0) return;
    FillRect({left, top, right, top + t}, color);
    FillRect({left, bottom - t, right, bottom}, color);
    // The side strips run only between the top and bottom ones; otherwise a translucent colour
    // would be blended twice in the corners.
    FillRect({left, top + t, left + t, bottom - t}, color);
    FillRect({right - t, top + t, right, bottom - t}, color);
}

void Canvas::DrawImage(const std::uint8_t* src, int srcWidth, const PixelRect& region, const FloatRect& dest,
                       std::uint8_t alpha) {
    if (!src || region.empty() || alpha == 0) return;
    PixelRect p = dest.Pixels().Intersect(m_clip);
    if (p.empty()) return;
    // Both keep their sign: a mirrored dest has a negative size, which turns the source order
    // round in the divisions below.
    const float dw = dest.x1 - dest.x0, dh = dest.y1 - dest.y0;
    if (dw == 0 || dh == 0) return;
    const int rw = region.x1 - region.x0, rh = region.y1 - region.y0;
    // The source column of each covered destination column, worked out once.
    std::vector<int> column(static_cast<std::size_t>(p.x1 - p.x0));
    for (int x = p.x0; x < p.x1; ++x) {
        // Samples at the pixel centre. With 4 source columns over dest 0 to 8, x = 5 gives 5.5 / 8
        // * 4 = 2.75, column 2; mirrored from 8 to 0 it gives 1.25, column 1. The clamp catches
        // rounding at the edges.
        int sx = static_cast<int>(std::floor((x + 0.5f - dest.x0) / dw * rw));
        column[static_cast<std::size_t>(x - p.x0)] = region.x0 + std::clamp(sx, 0, rw - 1);
    }
    for (int y = p.y0; y < p.y1; ++y) {
        int sy = std::clamp(static_cast<int>(std::floor((y + 0.5f - dest.y0) / dh * rh)), 0, rh - 1);
        // The region must lie within the source image: only its width is known here, so nothing
        // checks the rows.
        const std::uint8_t* row = src + (static_cast<std::size_t>(region.y0 + sy) * srcWidth) * 4;
        std::uint8_t* d = &m_pixels[(static_cast<std::size_t>(y) * m_width + p.x0) * 4];
        for (int sx : column) {
            const std::uint8_t* s = row + static_cast<std::size_t>(sx) * 4;
            unsigned a = alpha == 255 ? s[3] : Mul255(s[3], alpha);
            Blend(d, s[0], s[1], s[2], a);
            d += 4;
        }
    }
}

void Canvas::DrawMask(const std::uint8_t* mask, int width, int height, int pitch, int x, int y,
                      std::uint32_t color) {
    PixelRect p = PixelRect{x, y, x + width, y + height}.Intersect(m_clip);
    if (p.empty() || A(color) == 0) return;
    for (int py = p.y0; py < p.y1; ++py) {
        // Skips the mask rows and columns the clip cut off: a glyph at x = -3 with the clip
        // starting at 0 begins at mask column 3.
        const std::uint8_t* m = mask + static_cast<std::ptrdiff_t>(py - y) * pitch + (p.x0 - x);
        std::uint8_t* d = &m_pixels[(static_cast<std::size_t>(py) * m_width + p.x0) * 4];
        for (int px = p.x0; px < p.x1; ++px, ++m, d += 4)
            if (*m) Blend(d, R(color), G(color), B(color), Mul255(*m, A(color)));
    }
}

std::string Canvas::EncodePng() const {
    return engine::EncodePng(
        m_width, m_height, std::string_view(reinterpret_cast<const char*>(m_pixels.data()), m_pixels.size()));
}

bool Canvas::WritePng(const std::string& path, std::string& error) const {
    std::string png = EncodePng();
    if (png.empty()) {
        error = "the image cannot be encoded";
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes the buffered bytes, so the test after it also sees a failure of the last
    // write, as well as a failed open.
    out.close();
    if (!out) {
        error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace kx::kelp
