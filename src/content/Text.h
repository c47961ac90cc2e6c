#pragma once

#include "src/content/ContentErrors.h"

#include <charconv>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Text rules of the content formats: splitting that keeps empty pieces, strict integer
// parsing (blanks around and a sign allowed, nothing else) and the lenient "0 when it does not
// parse" form.
namespace kx::text {

inline bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

inline std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

template <typename T> std::optional<T> TryParseInt(std::string_view s) {
    static_assert(std::is_integral_v<T>);
    // Fast path for the common case: a few plain digits that cannot overflow.
    if (!s.empty() && s.size() < std::numeric_limits<T>::digits10) {
        T value = 0;
        bool digits = true;
        for (char c : s) {
            if (c < '0' || c > '9') {
                digits = false;
                break;
            }
            value = static_cast<T>(value * 10 + (c - '0'));
        }
        if (digits) return value;
    }
    s = Trim(s);
    if (!s.empty() && s.front() == '+') {
        s.remove_prefix(1);
        if (!s.empty() && (s.front() == '+' || s.front() == '-')) return std::nullopt;
    }
    if (s.empty()) return std::nullopt;
    if constexpr (std::is_unsigned_v<T>) {
        if (s == "-0") return T{0};
    }
    T value{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (ec != std::errc{} || end != s.data() + s.size()) return std::nullopt;
    return value;
}

// Lenient: 0 when the text is not an integer of type T.
template <typename T> T ParseIntOrZero(std::string_view s) {
    return TryParseInt<T>(s).value_or(T{0});
}

// Strict: a FormatException names the offending text.
template <typename T> T ParseInt(std::string_view s) {
    if (auto v = TryParseInt<T>(s)) return *v;
    throw FormatException("Input string was not in a correct format: \"" + std::string(s) + "\"");
}

// Calls f(piece) for every piece between separators, empty pieces included.
template <typename F> void ForEachPiece(std::string_view s, char sep, F&& f) {
    for (;;) {
        auto pos = s.find(sep);
        if (pos == std::string_view::npos) {
            f(s);
            return;
        }
        f(s.substr(0, pos));
        s.remove_prefix(pos + 1);
    }
}

inline std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> pieces;
    ForEachPiece(s, sep, [&](std::string_view p) { pieces.push_back(p); });
    return pieces;
}

inline std::string ToLowerInvariant(std::string_view s) {
    std::string out(s);
    for (auto& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Every "\\" turned into "/".
inline std::string ForwardSlashes(std::string_view path) {
    std::string out(path);
    for (auto& c : out)
        if (c == '\\') c = '/';
    return out;
}

// The file name of a path: the text after the last "/" or "\".
inline std::string_view FileName(std::string_view path) {
    auto pos = path.find_last_of("/\\");
    return pos == std::string_view::npos ? path : path.substr(pos + 1);
}

} // namespace kx::text
