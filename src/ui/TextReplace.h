#pragma once

#include <string>
#include <string_view>

namespace kx {

// Every occurrence of `from` replaced by `to`, left to right, without rescanning replacements
// (ordinal). An empty `from` leaves the text as it is.
inline std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    if (from.empty()) return std::string(text);
    std::string out;
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

} // namespace kx
