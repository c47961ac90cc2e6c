#pragma once

#include "src/content/Text.h"

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

// Number and text rules the scripts and log files rely on (the content formats' splitting and
// integer parsing live in src/content/Text.h): boolean and float parsing, rounding halves to
// even, the "D2" / "F2" / "##.##" number formats, float printing, date formats and path pieces.
namespace kx::text {

// "True"/"False" in any case, blanks around allowed; FormatException otherwise.
bool ParseBool(std::string_view s);
// A decimal number with optional sign, fraction and exponent, blanks around allowed;
// FormatException otherwise.
double ParseDouble(std::string_view s);

// Rounds to `digits` decimal places, halves to even, the way the scripts' runtime does it
// (scale by 10^digits, round, scale back). Rounding to an integer is kx::lua::RoundHalfEven.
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

// The file name without its last extension ("Main.lua.txt" -> "Main.lua").
std::string_view FileNameWithoutExtension(std::string_view path);
// Joins two path parts with "/"; a rooted second part ("/x") wins; an empty part adds nothing.
std::string PathCombine(std::string_view first, std::string_view second);

} // namespace kx::text
