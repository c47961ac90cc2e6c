/*
 * Turns a web image URL into a path below a local root. The scheme and host are cut off, and the
 * rest is checked for parent pieces in its plain and every decoded form before it is appended.
 * Decoding serves the check alone: the returned path keeps its escapes as they were.
 */
#include "src/ui/WebImagePath.h"

#include "src/util/text/Text.h"

namespace kx {
namespace {

// Returns -1 for a character that is not a hex digit, which tells PercentDecoded to leave the
// escape alone.
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// One round of %XX decoding; malformed escapes stay as they are.
std::string PercentDecoded(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size()) {
            int high = HexValue(text[i + 1]), low = HexValue(text[i + 2]);
            if (high >= 0 && low >= 0) {
                out += static_cast<char>(high * 16 + low);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// Compares whole pieces, so "a..b" and "..." pass while "/a/.." is caught.
bool HasParentPiece(std::string_view path) {
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos) end = path.size();
        if (path.substr(start, end - start) == "..") return true;
        start = end + 1;
    }
    return false;
}

// Decodes until nothing changes, so that layered encodings ("%252e") are seen too.
bool LeavesDirectory(std::string_view path) {
    std::string current(path);
    // This ends because every round that changes the text also shortens it. "/%252e%252e/a"
    // becomes "/%2e%2e/a", then "/../a", which is refused.
    for (;;) {
        if (HasParentPiece(current)) return true;
        std::string decoded = PercentDecoded(current);
        if (decoded == current) return false;
        current = std::move(decoded);
    }
}

} // namespace

std::optional<std::string> WebImageLocalPath(std::string_view root, std::string_view url) {
    std::string rest = text::ReplaceAll(text::ReplaceAll(url, "https://", ""), "http://", "");
    size_t slash = rest.find('/');
    if (slash == std::string::npos) return std::nullopt;
    // The slash stays in the path, so the root is expected without one at its end.
    std::string_view path = std::string_view(rest).substr(slash);
    if (LeavesDirectory(path)) return std::nullopt;
    return std::string(root) + std::string(path);
}

} // namespace kx
