#pragma once

#include "platform/engine/Ascii.h"
#include "platform/engine/Exceptions.h"

#include <charconv>
#include <cstdint>
#include <ctime>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// The number and text rules the content formats, the scripts and the log files rely on: splitting
// that keeps empty pieces, strict and lenient integer parsing, boolean and float parsing, rounding
// halves to even, the "D2" / "F2" / "##.##" number formats, float printing, date formats, invariant
// lower-casing and path pieces. Comparisons are ordinal.
namespace kx::text {

// Without the ASCII white space around it (' ', '\t', '\n', '\v', '\f', '\r').
inline std::string_view Trim(std::string_view s) {
    return engine::TrimAscii(s);
}

// An integer of type T: blanks around and one sign allowed, nothing else (no decimals, no hex);
// nullopt otherwise and when it does not fit T.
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

// "True"/"False" in any case, blanks around allowed; FormatException otherwise.
bool ParseBool(std::string_view s);
// A decimal number with optional sign, fraction and exponent, blanks around allowed;
// FormatException otherwise, OverflowException when it is beyond a double's range.
double ParseDouble(std::string_view s);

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

// The pieces between separators, empty pieces included ("a,,b," -> "a", "", "b", "").
std::vector<std::string_view> Split(std::string_view s, char sep);

// ASCII letters lower-cased, every other byte kept.
inline std::string ToLowerInvariant(std::string_view s) {
    return engine::ToLowerAscii(s);
}

// Every occurrence of `from` replaced by `to`, left to right, without rescanning replacements.
// An empty `from` leaves the text as it is.
std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to);

// Every "\\" turned into "/".
std::string ForwardSlashes(std::string_view path);
// The file name of a path: the text after the last "/" or "\".
std::string_view FileName(std::string_view path);
// The file name without its last extension ("Main.lua.txt" -> "Main.lua").
std::string_view FileNameWithoutExtension(std::string_view path);
// Joins two path parts with "/"; a rooted second part ("/x") wins; an empty part adds nothing.
std::string PathCombine(std::string_view first, std::string_view second);

// Rounds to `digits` decimal places, halves to even, the way the scripts' runtime does it
// (scale by 10^digits, round, scale back). Rounding to an integer is engine::RoundHalfEven.
double RoundHalfEven(double value, int digits);
// Halves-to-even conversion to a 32- / 64-bit integer; OverflowException when out of range
// (NaN included).
int32_t ToInt32(double value);
int64_t ToInt64(double value);

// "{0:D<width>}": at least `width` digits, zero-padded, sign first ("-05").
std::string FormatD(int64_t value, int width);
// "{0:F<decimals>}": fixed decimals. The value is first taken to its significant digits (15 for
// a double, 7 for a float), then the last kept digit rounds half away from zero.
std::string FormatF(double value, int decimals);
std::string FormatF(float value, int decimals);
// "{0:##.##}": at most two decimals, no trailing zeros, no leading zero ("1.5", ".5", "" for 0).
std::string FormatHashes2(double value);
// A byte count for people: "0 B", "512 B", "1.5 KB", "2 MB", "1.25 GB" (the largest unit not
// above the value, at most two decimals).
std::string FormatBytes(uint64_t bytes);
// Default printing: a float with up to 7 significant digits ("1.5", "3", "0.1234568",
// "1E+08"), a double with up to 15; "NaN", "Infinity", "-Infinity".
std::string FormatFloat(float value);
std::string FormatDouble(double value);
inline const char* FormatBool(bool value) {
    return value ? "True" : "False";
}

// Date formats with the custom specifiers yyyy, yy, MM, dd, HH (24-hour), hh (12-hour: 12, 01..11),
// mm, ss and fff (milliseconds); every other character is copied.
std::string FormatDate(const std::tm& time, std::string_view format, int milliseconds = 0);
// "MM/dd/yyyy HH:mm:ss", the invariant general date-and-time format.
inline std::string FormatGeneralDateTime(const std::tm& time) {
    return FormatDate(time, "MM/dd/yyyy HH:mm:ss");
}

} // namespace kx::text
