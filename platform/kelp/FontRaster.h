#pragma once
// Glyphs of one font file rasterised with FreeType (8-bit coverage, hinted), cached by pixel size
// and character, and the line layout of texts in a box. Headless, the toolkit draws every font
// name with this one face: the default is WenQuanYi Micro Hei, which covers Chinese as well.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace kx::kelp {

inline constexpr const char* kDefaultFontFile = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

struct Glyph {
    int width = 0, height = 0;
    int left = 0, top = 0; // bitmap origin from the pen position (top is up from the baseline)
    int advance = 0;       // pixels
    std::vector<std::uint8_t> coverage;
};

struct LineMetrics {
    int ascender = 0; // pixels above the baseline
    int lineHeight = 0;
};

// One laid-out line: the characters and its width in pixels.
struct TextLine {
    std::u32string chars;
    int width = 0;
};

class FontRaster {
public:
    explicit FontRaster(std::string fontFile = kDefaultFontFile);
    ~FontRaster();
    FontRaster(const FontRaster&) = delete;
    FontRaster& operator=(const FontRaster&) = delete;

    // False when the file could not be opened as a font; error() says why. Texts then draw nothing.
    bool ok() const { return m_face != nullptr; }
    const std::string& error() const { return m_error; }
    const std::string& fontFile() const { return m_file; }
    // "FreeType 2.12.1".
    static std::string Version();

    // Null only when the font is not usable. A character the font lacks gets its missing-glyph box.
    const Glyph* GetGlyph(char32_t c, int pixelSize);
    LineMetrics Metrics(int pixelSize);

    // Lines of `text` (UTF-8) at `pixelSize`: broken at '\n' and wherever a line would grow wider
    // than `maxWidth` (between words, between Chinese characters, or inside a word that is too long
    // alone). maxWidth <= 0 breaks only at '\n'.
    std::vector<TextLine> Layout(std::string_view text, int pixelSize, int maxWidth);

private:
    bool SetSize(int pixelSize);

    std::string m_file;
    std::string m_error;
    void* m_library = nullptr; // FT_Library
    void* m_face = nullptr;    // FT_Face
    int m_size = 0;
    std::unordered_map<std::uint64_t, std::unique_ptr<Glyph>> m_glyphs;
    std::unordered_map<int, LineMetrics> m_metrics;
};

// The code points of UTF-8 text; a malformed byte reads as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

} // namespace kx::kelp
