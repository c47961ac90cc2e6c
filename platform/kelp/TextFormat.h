#pragma once
// How a text field or a button title is drawn: font size, colour and horizontal alignment.
#include <cstdint>
#include <optional>
#include <string_view>

namespace kx::kelp {

enum class TextAlign { Left, Center, Right };

struct TextFormat {
    // Pixels in UI units; 0 picks a size from the box's height (see AutoFontSize).
    float size = 0;
    // 0xRRGGBBAA.
    std::uint32_t color = 0xFFFFFFFF;
    TextAlign align = TextAlign::Left;

    friend bool operator==(const TextFormat&, const TextFormat&) = default;
};

// "#RRGGBB" or "#RRGGBBAA" (hex digits in either case); nothing for anything else.
std::optional<std::uint32_t> ParseColor(std::string_view text);
// "left", "center" or "right".
std::optional<TextAlign> ParseTextAlign(std::string_view text);

// The size a text of `format` is drawn at in a box `boxHeight` high.
float ResolvedFontSize(const TextFormat& format, float boxHeight);

} // namespace kx::kelp
