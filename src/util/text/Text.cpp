/*
 * Parses and formats numbers, booleans, sizes and dates, and splits, replaces and joins strings
 * and paths. Fixed-point output goes through ToFixedDigits, which rounds decimal digits rather
 * than the binary value; FormatFixed and FormatHashes2 then write those digits out in their own
 * ways. Parsing and integer conversion throw instead of giving a default. Helpers that return
 * views point into the caller's text, which must outlive the result.
 */
#include "src/util/text/Text.h"

#include "platform/engine/Rounding.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace kx::text {

namespace {

// from_chars also reads words such as "inf" and "nan"; asking for a digit or dot after at most one
// sign keeps them out. "-.5" passes, "inf" and "+-5" do not.
bool StartsNumber(std::string_view s) {
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) s.remove_prefix(1);
    return !s.empty() && (std::isdigit(static_cast<unsigned char>(s.front())) || s.front() == '.');
}

// A non-negative value cut to `precision` significant digits and then rounded half away from
// zero to `decimals` places. Gives the integer digits (without leading zeros, "" for 0) and
// exactly `decimals` fraction digits.
struct FixedDigits {
    std::string integer;
    std::string fraction;
    bool IsZero() const {
        auto zero = [](const std::string& s) { return s.find_first_not_of('0') == std::string::npos; };
        return zero(integer) && zero(fraction);
    }
};

// With precision 15 and 2 decimals, 2.675 becomes the digits 267500000000000 with exponent 0;
// three are kept, the next is 5, and the result is "2" and "68". The binary value lies just below
// 2.675, so rounding it directly would give 2.67.
FixedDigits ToFixedDigits(double value, int precision, int decimals) {
    std::string digits = "0"; // digits[i] weighs 10^(exponent - i)
    int exponent = 0;
    if (value != 0) {
        std::string s = fmt::format("{:.{}e}", value, precision - 1);
        auto e = s.find('e');
        // The text looks like "2.675e+00", so the digits are the first character and those after
        // the dot. Precision 1 gives "3e+00" without a dot, hence the test on e.
        digits = s.substr(0, 1) + (e > 2 ? s.substr(2, e - 2) : "");
        exponent = std::stoi(s.substr(e + 1));
    }
    // The number of leading digits that survive. It is 0 for 0.005 at 2 decimals, where the first
    // digit alone decides the rounding, and negative for smaller values, which become zero.
    int keep = exponent + decimals + 1;
    if (keep < static_cast<int>(digits.size())) {
        bool up = keep >= 0 && digits[keep] >= '5';
        digits.resize(std::max(keep, 0));
        for (int i = static_cast<int>(digits.size()) - 1; up && i >= 0; --i) {
            up = digits[i] == '9';
            digits[i] = up ? '0' : static_cast<char>(digits[i] + 1);
        }
        // A carry left over needs a new leading digit: 9.996 at 2 decimals goes from 999 to 000
        // and then 1000 with exponent 1, giving 10.00. It also turns the emptied digits of 0.005
        // into 0.01.
        if (up) {
            digits.insert(digits.begin(), '1');
            ++exponent;
        }
    }
    FixedDigits out;
    // Walks the decimal places from the highest down to the last decimal; places outside the
    // stored digits are filled with 0, which supplies the zeros after the point in 0.01.
    for (int weight = std::max(exponent, 0); weight >= -decimals; --weight) {
        int i = exponent - weight;
        char c = i >= 0 && i < static_cast<int>(digits.size()) ? digits[i] : '0';
        if (weight >= 0) {
            if (!(out.integer.empty() && c == '0')) out.integer += c;
        } else {
            out.fraction += c;
        }
    }
    return out;
}

const char* NonFinite(double value) {
    if (std::isnan(value)) return "NaN";
    return value < 0 ? "-Infinity" : "Infinity";
}

std::string FormatFixed(double value, int precision, int decimals) {
    if (!std::isfinite(value)) return NonFinite(value);
    FixedDigits d = ToFixedDigits(std::fabs(value), precision, decimals);
    // The sign is dropped when all digits round to zero, so -0.004 at 2 decimals gives "0.00".
    std::string out = d.IsZero() || !std::signbit(value) ? "" : "-";
    out += d.integer.empty() ? "0" : d.integer;
    if (decimals > 0) out += "." + d.fraction;
    return out;
}

std::string FormatGeneral(double value, int precision) {
    if (!std::isfinite(value)) return NonFinite(value);
    // Taken separately so that negative zero loses its sign too.
    if (value == 0) return "0";
    std::string s = fmt::format("{:.{}g}", value, precision);
    std::replace(s.begin(), s.end(), 'e', 'E');
    return s;
}

template <class Int> Int Checked(std::optional<Int> value, const char* typeName) {
    if (!value)
        throw OverflowException(std::string("Value was either too large or too small for an ") + typeName +
                                ".");
    return *value;
}

} // namespace

bool ParseBool(std::string_view s) {
    std::string_view t = Trim(s);
    if (engine::EqualsIgnoreCase(t, "true")) return true;
    if (engine::EqualsIgnoreCase(t, "false")) return false;
    throw FormatException("String '" + std::string(s) + "' was not recognized as a valid Boolean.");
}

double ParseDouble(std::string_view s) {
    std::string_view t = Trim(s);
    if (t == "NaN") return std::numeric_limits<double>::quiet_NaN();
    if (t == "Infinity") return std::numeric_limits<double>::infinity();
    if (t == "-Infinity") return -std::numeric_limits<double>::infinity();
    bool plus = !t.empty() && t.front() == '+';
    if (StartsNumber(t) && !(plus && t.size() > 1 && t[1] == '-')) {
        // from_chars does not accept a leading plus, so it is removed first.
        if (plus) t.remove_prefix(1);
        double value = 0;
        auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value, std::chars_format::general);
        // Both tests on end require the whole text to be used: "1e999" overflows, while "1e999x"
        // and "12abc" are format errors.
        if (ec == std::errc::result_out_of_range && end == t.data() + t.size())
            throw OverflowException("Value was either too large or too small for a Double.");
        if (ec == std::errc{} && end == t.data() + t.size()) return value;
    }
    throw FormatException("Input string was not in a correct format: \"" + std::string(s) + "\"");
}

double RoundHalfEven(double value, int digits) {
    // Written as a negated comparison so that NaN is also returned unchanged.
    if (!(std::fabs(value) < 1e16)) return value; // no fraction digits left to round
    double power10 = std::pow(10.0, digits);
    return engine::RoundHalfEven(value * power10) / power10;
}

int32_t ToInt32(double value) {
    return Checked(engine::RoundToInt32(value), "Int32");
}
int64_t ToInt64(double value) {
    return Checked(engine::RoundToInt64(value), "Int64");
}

std::string FormatD(int64_t value, int width) {
    // Negating as unsigned gives the right magnitude even for the smallest int64_t, which has no
    // positive counterpart. The width counts digits only, so -5 at width 3 is "-005".
    std::string digits =
        std::to_string(value < 0 ? -static_cast<uint64_t>(value) : static_cast<uint64_t>(value));
    if (static_cast<int>(digits.size()) < width) digits.insert(0, width - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

std::string FormatF(double value, int decimals) {
    return FormatFixed(value, 15, decimals);
}
// A float is cut to 7 significant digits, so digits that come only from widening to double do not
// show: 16777216 at 0 decimals gives "16777220".
std::string FormatF(float value, int decimals) {
    return FormatFixed(value, 7, decimals);
}

std::string FormatHashes2(double value) {
    if (!std::isfinite(value)) return NonFinite(value);
    FixedDigits d = ToFixedDigits(std::fabs(value), 15, 2);
    if (d.IsZero()) return "";
    // Trailing zeros go, and a fraction of zeros only becomes empty: 1.50 gives "1.5", 3.00 gives
    // "3". The integer part has no 0 of its own, so 0.5 gives ".5".
    std::string fraction = d.fraction.substr(0, d.fraction.find_last_not_of('0') + 1);
    std::string out = value < 0 ? "-" : "";
    out += d.integer;
    if (!fraction.empty()) out += "." + fraction;
    return out;
}

std::string FormatBytes(uint64_t bytes) {
    // FormatHashes2 writes zero as an empty string, so zero needs its own text.
    if (bytes == 0) return "0 B";
    struct Unit {
        uint64_t size;
        const char* name;
    };
    static constexpr Unit kUnits[] = {{1ull << 30, "GB"}, {1ull << 20, "MB"}, {1ull << 10, "KB"}};
    // Largest unit first, chosen before rounding: 1536 gives "1.5 KB", but 1048575 is still below
    // 1 MB and gives "1024 KB".
    for (const Unit& unit : kUnits)
        if (unit.size <= bytes)
            return FormatHashes2(static_cast<double>(bytes) / static_cast<double>(unit.size)) + " " +
                   unit.name;
    return FormatHashes2(static_cast<double>(bytes)) + " B";
}

std::string FormatFloat(float value) {
    return FormatGeneral(value, 7);
}
std::string FormatDouble(double value) {
    return FormatGeneral(value, 15);
}

std::string FormatDate(const std::tm& time, std::string_view format, int milliseconds) {
    struct Specifier {
        std::string_view token;
        int value;
        int width;
    };
    // Hours 0 and 12 both show as 12, and 15 shows as 3.
    int hour12 = time.tm_hour % 12 == 0 ? 12 : time.tm_hour % 12;
    const Specifier specifiers[] = {
        {"yyyy", time.tm_year + 1900, 4}, {"yy", (time.tm_year + 1900) % 100, 2},
        {"MM", time.tm_mon + 1, 2},       {"dd", time.tm_mday, 2},
        {"HH", time.tm_hour, 2},          {"hh", hour12, 2},
        {"mm", time.tm_min, 2},           {"ss", time.tm_sec, 2},
        {"fff", milliseconds, 3},
    };
    std::string out;
    while (!format.empty()) {
        // The first match wins, so "yyyy" has to stand before "yy" in the table. Case matters:
        // "MM" is the month, "mm" the minutes. Characters that match no token are copied as they
        // are.
        auto it = std::find_if(std::begin(specifiers), std::end(specifiers),
                               [&](const Specifier& s) { return format.starts_with(s.token); });
        if (it == std::end(specifiers)) {
            out += format.front();
            format.remove_prefix(1);
        } else {
            out += FormatD(it->value, it->width);
            format.remove_prefix(it->token.size());
        }
    }
    return out;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> pieces;
    ForEachPiece(s, sep, [&](std::string_view p) { pieces.push_back(p); });
    return pieces;
}

std::string ReplaceAll(std::string_view text, std::string_view from, std::string_view to) {
    // An empty pattern would match at the same position forever.
    if (from.empty()) return std::string(text);
    std::string out;
    size_t start = 0;
    for (size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
        // The search goes on behind the match, so inserted text is not searched again: replacing
        // "aa" by "b" in "aaa" gives "ba".
        out.append(text.substr(start, at - start)).append(to);
        start = at + from.size();
    }
    out.append(text.substr(start));
    return out;
}

std::string ForwardSlashes(std::string_view path) {
    std::string out(path);
    for (auto& c : out)
        if (c == '\\') c = '/';
    return out;
}

std::string_view FileName(std::string_view path) {
    auto pos = path.find_last_of("/\\");
    return pos == std::string_view::npos ? path : path.substr(pos + 1);
}

std::string_view FileNameWithoutExtension(std::string_view path) {
    // Taking the name first keeps dots in folder names out of the search. Only the last extension
    // goes: "a.tar.gz" gives "a.tar".
    std::string_view name = FileName(path);
    auto dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string PathCombine(std::string_view first, std::string_view second) {
    if (second.empty()) return std::string(first);
    // A second path that starts with a slash replaces the first: "a" and "/b" give "/b", while "a"
    // and "b" give "a/b".
    if (first.empty() || second.front() == '/') return std::string(second);
    if (first.back() == '/' || first.back() == '\\') return std::string(first) + std::string(second);
    return std::string(first) + "/" + std::string(second);
}

} // namespace kx::text
