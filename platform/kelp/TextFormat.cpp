/*
 * Parses the colour and alignment words of a package and settles the font size of a text that
 * names none.
 */
#include "platform/kelp/TextFormat.h"

#include <algorithm>

namespace kx::kelp {

std::optional<std::uint32_t> ParseColor(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9)) return std::nullopt;
    std::uint32_t value = 0;
    for (char c : text.substr(1)) {
        int digit = c >= '0' && c <= '9'   ? c - '0'
                    : c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                           : -1;
        if (digit < 0) return std::nullopt;
        // Each hex digit shifts in four bits. Six digits leave no alpha, so "#FF8000" gives
        // 0xFF8000 and then, made opaque below, 0xFF8000FF.
        value = value << 4 | static_cast<std::uint32_t>(digit);
    }
    return text.size() == 7 ? value << 8 | 0xFF : value;
}

std::optional<TextAlign> ParseTextAlign(std::string_view text) {
    if (text == "left") return TextAlign::Left;
    if (text == "center") return TextAlign::Center;
    if (text == "right") return TextAlign::Right;
    return std::nullopt;
}

// With size 0, a box 40 high gives 20, one 10 high gives 12 and one 100 high gives 36.
float ResolvedFontSize(const TextFormat& format, float boxHeight) {
    if (format.size > 0) return format.size;
    // A one-line box gets a size that fills about half of it; tall boxes stop at a reading size.
    return std::clamp(boxHeight * 0.5f, 12.0f, 36.0f);
}

} // namespace kx::kelp
