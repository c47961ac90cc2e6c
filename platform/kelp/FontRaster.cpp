/*
 * Turns UTF-8 text into lines and characters into coverage bitmaps through one FreeType face.
 * Layout decodes the text and sums advances from GetGlyph, which rasterises a character on first
 * use and caches it. The face has one current size, so Metrics and GetGlyph call SetSize before
 * reading from it. If the face did not open, glyphs are null and advances count as 0.
 */
#include "platform/kelp/FontRaster.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>

namespace kx::kelp {
namespace {

// Sizes beyond these are clamped: a glyph cache of giant bitmaps helps nobody.
constexpr int kMinPixelSize = 4;
constexpr int kMaxPixelSize = 512;

FT_Face Face(void* face) {
    return static_cast<FT_Face>(face);
}

// Characters after which a line may break without a space: CJK ideographs, kana, hangul, the
// full-width forms and CJK punctuation.
bool BreaksAfter(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

} // namespace

std::u32string DecodeUtf8(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte tells how many continuation bytes follow; -1 marks a byte that cannot
        // start a character.
        int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
        // Keeps the lead byte's payload bits. For E4 B8 AD that is 4, and the loop shifts in 0x38
        // and 0x2D to reach U+4E2D.
        char32_t c = extra <= 0 ? b : b & (0x3F >> extra);
        bool good = extra >= 0 && i + static_cast<std::size_t>(extra) < text.size();
        for (int k = 1; good && k <= extra; ++k) {
            auto cont = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            good = (cont & 0xC0) == 0x80;
            c = c << 6 | (cont & 0x3F);
        }
        if (!good || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
            out.push_back(0xFFFD);
            // Moves on by one byte only, so a valid character after a broken lead is kept: E4 41
            // reads as U+FFFD and 'A'.
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

FontRaster::FontRaster(std::string fontFile) : m_file(std::move(fontFile)) {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        m_error = "FreeType cannot start";
        return;
    }
    m_library = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, m_file.c_str(), 0, &face) != 0) {
        m_error = "cannot open the font " + m_file;
        return;
    }
    m_face = face;
}

FontRaster::~FontRaster() {
    // The face goes first, because closing the library also frees the faces it still owns.
    if (m_face) FT_Done_Face(Face(m_face));
    if (m_library) FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

std::string FontRaster::Version() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) return "FreeType";
    FT_Int major = 0, minor = 0, patch = 0;
    FT_Library_Version(library, &major, &minor, &patch);
    FT_Done_FreeType(library);
    return "FreeType " + std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

bool FontRaster::SetSize(int pixelSize) {
    if (!m_face) return false;
    // m_size mirrors the face's current size. It starts at 0, below the smallest clamped size, so
    // the first call does set the face.
    if (m_size == pixelSize) return true;
    if (FT_Set_Pixel_Sizes(Face(m_face), 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    m_size = pixelSize;
    return true;
}

LineMetrics FontRaster::Metrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    if (auto it = m_metrics.find(pixelSize); it != m_metrics.end()) return it->second;
    // Without a usable size both values fall back to the pixel size, and that result is cached
    // too.
    LineMetrics m{pixelSize, pixelSize};
    if (SetSize(pixelSize)) {
        const FT_Size_Metrics& sm = Face(m_face)->size->metrics;
        // FreeType measures in 1/64 pixel; adding 63 rounds up, so 897 (just over 14) becomes 15.
        m.ascender = static_cast<int>((sm.ascender + 63) >> 6);
        m.lineHeight = static_cast<int>((sm.height + 63) >> 6);
    }
    m_metrics.emplace(pixelSize, m);
    return m;
}

const Glyph* FontRaster::GetGlyph(char32_t c, int pixelSize) {
    if (!m_face) return nullptr;
    pixelSize = std::clamp(pixelSize, kMinPixelSize, kMaxPixelSize);
    // Size in the upper 32 bits and character in the lower, so no two pairs share a key.
    const std::uint64_t key = std::uint64_t{static_cast<std::uint32_t>(pixelSize)} << 32 | c;
    if (auto it = m_glyphs.find(key); it != m_glyphs.end()) return it->second.get();
    auto glyph = std::make_unique<Glyph>();
    if (SetSize(pixelSize)) {
        FT_Face face = Face(m_face);
        FT_UInt index = FT_Get_Char_Index(face, c);
        // On failure the glyph stays empty with advance 0 and is still cached, so it is not tried
        // again.
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
            FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
            const FT_Bitmap& bitmap = face->glyph->bitmap;
            glyph->width = static_cast<int>(bitmap.width);
            glyph->height = static_cast<int>(bitmap.rows);
            glyph->left = face->glyph->bitmap_left;
            glyph->top = face->glyph->bitmap_top;
            // Rounds to the nearest pixel: 660 / 64 is 10.3 and gives 10.
            glyph->advance = static_cast<int>((face->glyph->advance.x + 32) >> 6);
            glyph->coverage.resize(static_cast<std::size_t>(glyph->width) * glyph->height);
            // Copied row by row because FreeType's pitch may differ from the width, while coverage
            // is packed.
            for (int y = 0; y < glyph->height; ++y)
                std::copy_n(bitmap.buffer + static_cast<std::ptrdiff_t>(y) * bitmap.pitch, glyph->width,
                            glyph->coverage.begin() + static_cast<std::ptrdiff_t>(y) * glyph->width);
        }
    }
    // The map owns glyphs by pointer and drops none, so the returned address holds until the
    // FontRaster is destroyed.
    return m_glyphs.emplace(key, std::move(glyph)).first->second.get();
}

std::vector<TextLine> FontRaster::Layout(std::string_view text, int pixelSize, int maxWidth) {
    std::vector<TextLine> lines;
    TextLine line;
    // Where the current line may be cut: the length of the line before the cut and whether a
    // space sits there (the space is dropped).
    std::size_t breakAt = 0;
    bool breakIsSpace = false;
    auto advanceOf = [&](char32_t c) {
        const Glyph* g = GetGlyph(c, pixelSize);
        return g ? g->advance : 0;
    };
    auto widthOf = [&](const std::u32string& chars) {
        int w = 0;
        for (char32_t c : chars)
            w += advanceOf(c);
        return w;
    };
    for (char32_t c : DecodeUtf8(text)) {
        if (c == '\r') continue;
        if (c == '\n') {
            // Pushed even when empty, so blank lines keep their place.
            lines.push_back(std::move(line));
            line = {};
            breakAt = 0;
            continue;
        }
        int advance = advanceOf(c);
        // A line takes its first character however wide, so narrow boxes still make progress.
        // Spaces may hang over the edge; the next character then causes the break.
        if (maxWidth > 0 && !line.chars.empty() && line.width + advance > maxWidth && c != ' ') {
            TextLine rest;
            // With 10-pixel characters and maxWidth 70, "hello world" overflows at 'o': breakAt is
            // 5, "hello" is pushed and "w" carries over. At 0 there is no break point, and the
            // word is cut right here.
            if (breakAt > 0) {
                rest.chars = line.chars.substr(breakAt + (breakIsSpace ? 1 : 0));
                line.chars.resize(breakAt);
            }
            // The running width still counted the characters cut off, so both parts are measured
            // again.
            line.width = widthOf(line.chars);
            lines.push_back(std::move(line));
            line = std::move(rest);
            line.width = widthOf(line.chars);
            breakAt = 0;
        }
        if (c == ' ') {
            breakAt = line.chars.size();
            breakIsSpace = true;
        }
        line.chars.push_back(c);
        line.width += advance;
        if (BreaksAfter(c)) {
            breakAt = line.chars.size();
            breakIsSpace = false;
        }
    }
    // The last line is added even when empty: empty text gives one line, and a closing '\n' gives
    // an extra one.
    lines.push_back(std::move(line));
    return lines;
}

} // namespace kx::kelp
