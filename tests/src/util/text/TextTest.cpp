/*
 * Pins down the text helpers with tables of input and expected output: parsing, rounding, number
 * and date formatting, paths and replacement. Most cases sit on an edge, such as a range limit, an
 * exact half or an empty string. Where two helpers treat the same value differently, as the
 * rounding ones do, the difference is deliberate in the expectations, so changing one to match
 * another breaks a test.
 */
#include "src/util/text/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx::text {
namespace {

TEST(TextTest, IntegersParseStrictlyOrLeniently) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Surrounding blanks and one sign are accepted. 2147483648 is one past the int32_t maximum and
    // must be refused, not wrapped to a negative number.
    for (auto c : {Case{"42", 42}, Case{" -7 ", -7}, Case{"+3", 3}, Case{"2147483647", 2147483647},
                   Case{"2147483648", std::nullopt}, Case{"1.5", std::nullopt}, Case{"", std::nullopt},
                   Case{"+-1", std::nullopt}, Case{"0x1", std::nullopt}, Case{"12a", std::nullopt}}) {
        EXPECT_EQ(TryParseInt<int32_t>(c.text), c.value) << c.text;
        // The lenient form turns each refusal into 0, so its caller cannot tell bad text from a
        // real zero.
        EXPECT_EQ(ParseIntOrZero<int32_t>(c.text), c.value.value_or(0)) << c.text;
        if (!c.value) {
            EXPECT_THROW(ParseInt<int32_t>(c.text), FormatException) << c.text;
        }
    }
    EXPECT_EQ(TryParseInt<uint32_t>("-1"), std::nullopt);
    EXPECT_EQ(TryParseInt<uint64_t>("18446744073709551615"), UINT64_MAX);
}

TEST(TextTest, SplitKeepsEmptyPieces) {
    // Three commas give four pieces, including the empty one after the last comma. The pieces are
    // string views, so the text they point into has to outlive them.
    EXPECT_EQ(Split("a,,b,", ','), (std::vector<std::string_view>{"a", "", "b", ""}));
}

TEST(TextTest, ParseBoolAcceptsAnyCaseAndRejectsTheRest) {
    struct Case {
        const char* text;
        bool value;
    };
    for (auto c : {Case{"True", true}, Case{" tRUE ", true}, Case{"FALSE", false}})
        EXPECT_EQ(ParseBool(c.text), c.value) << c.text;
    for (const char* bad : {"", "1", "yes", "truee"})
        EXPECT_THROW(ParseBool(bad), FormatException) << bad;
}

TEST(TextTest, ParseDoubleIsStrictAboutTheWholeText) {
    struct Case {
        const char* text;
        double value;
    };
    for (auto c : {Case{" 2.5 ", 2.5}, Case{"+1e3", 1000}, Case{"-.5", -0.5}})
        EXPECT_EQ(ParseDouble(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(ParseDouble("Infinity")));
    // The C library's strtod would accept "inf", "nan" and "0x10", so a thin wrapper around it
    // would not pass.
    for (const char* bad : {"", "2.5x", "inf", "nan", "+-1", "0x10", "1,5"})
        EXPECT_THROW(ParseDouble(bad), FormatException) << bad;
}

TEST(TextTest, RoundingToDecimalsSendsHalvesToTheEvenNeighbour) {
    struct Case {
        double in;
        double out;
    };
    // 1.005 is slightly below the half in binary.
    for (auto c : {Case{0.125, 0.12}, Case{0.375, 0.38}, Case{1.005, 1.0}})
        EXPECT_EQ(RoundHalfEven(c.in, 2), c.out) << c.in;
}

TEST(TextTest, IntegerConversionRoundsAndChecksRange) {
    EXPECT_EQ(ToInt32(2.5), 2);
    // The half rounds to the even -2147483648, which still fits. It is written as a subtraction
    // because 2147483648 does not fit an int.
    EXPECT_EQ(ToInt32(-2147483648.5), -2147483647 - 1);
    // 2^53 + 1 has no double of its own, so the literal has already become ...992 before the call.
    EXPECT_EQ(ToInt64(9007199254740993.0), 9007199254740992LL);
    // 2147483647.5 rounds to the even 2147483648, one past the maximum, so the range check has to
    // apply to the rounded value.
    for (double tooLarge : {2147483647.5, static_cast<double>(NAN)})
        EXPECT_THROW(ToInt32(tooLarge), OverflowException) << tooLarge;
    EXPECT_THROW(ToInt64(9223372036854775808.0), OverflowException);
}

TEST(TextTest, NumberFormats) {
    struct DCase {
        int64_t value;
        int width;
        const char* text;
    };
    // The width counts digits and not the sign, so -5 at width 2 takes three characters. Longer
    // numbers are never cut.
    for (auto c : {DCase{5, 2, "05"}, DCase{123, 2, "123"}, DCase{-5, 2, "-05"}, DCase{7, 3, "007"}})
        EXPECT_EQ(FormatD(c.value, c.width), c.text) << c.value;

    // Halves go away from zero here, unlike RoundHalfEven: 0.125 gives 0.13, not 0.12. 1.005 gives
    // 1.01 although its double lies just below the half, so the decimal form decides. The hashes
    // column drops trailing zeros and a lone leading zero, which leaves zero itself as an empty
    // string. A negative that rounds to zero loses its sign.
    struct Case {
        double in;
        const char* f2;
        const char* hashes;
    } cases[] = {
        {1.5, "1.50", "1.5"},
        {0.5, "0.50", ".5"},
        {0, "0.00", ""},
        {0.125, "0.13", ".13"},
        {1.005, "1.01", "1.01"},
        {1.999, "2.00", "2"},
        {10.1, "10.10", "10.1"},
        {-0.001, "0.00", ""},
        {-2.345, "-2.35", "-2.35"},
        {1234567.891, "1234567.89", "1234567.89"},
        {99.995, "100.00", "100"},
    };
    for (auto c : cases) {
        EXPECT_EQ(FormatF(c.in, 2), c.f2) << c.in;
        EXPECT_EQ(FormatHashes2(c.in), c.hashes) << c.in;
    }
    // The same 2.5 becomes 2 in ToInt32, which rounds halves to even.
    EXPECT_EQ(FormatF(2.5, 0), "3");
    EXPECT_EQ(FormatF(33.333333f * 1, 2), "33.33");
    EXPECT_EQ(FormatF(1536.0 / 1024, 2), "1.50");
}

TEST(TextTest, FloatPrintingKeepsSevenSignificantDigits) {
    // The cases bracket the switch to exponent form: 0.0001 stays plain while 1e-5 does not, and
    // 12345678 needs eight integer digits, one more than are kept. Negative zero prints without
    // its sign.
    struct Case {
        float in;
        const char* out;
    } cases[] = {{1.5f, "1.5"},
                 {3.0f, "3"},
                 {0.12345678f, "0.1234568"},
                 {1e8f, "1E+08"},
                 {0.0001f, "0.0001"},
                 {1e-5f, "1E-05"},
                 {-0.0f, "0"},
                 {0.1f, "0.1"},
                 {12345678.f, "1.234568E+07"},
                 {NAN, "NaN"},
                 {-INFINITY, "-Infinity"}};
    for (auto c : cases)
        EXPECT_EQ(FormatFloat(c.in), c.out) << c.out;
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(5), "5");
    EXPECT_STREQ(FormatBool(true), "True");
    EXPECT_STREQ(FormatBool(false), "False");
}

TEST(TextTest, DateFormatsUseTwelveHourClockForLowerCaseHours) {
    std::tm t{};
    // std::tm counts years from 1900 and months from 0, so 11 is December.
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 26;
    struct Case {
        int hour;
        const char* name;
    } cases[] = {{15, "261226_030405"}, {3, "261226_030405"}, {0, "261226_120405"}, {12, "261226_120405"}};
    // Hours 15 and 3 both print as 03, and 0 and 12 both print as 12, because hh carries no
    // morning or afternoon mark.
    for (auto c : cases) {
        t.tm_hour = c.hour;
        t.tm_min = 4;
        t.tm_sec = 5;
        EXPECT_EQ(FormatDate(t, "yyMMdd_hhmmss"), c.name) << c.hour;
    }
    t.tm_hour = 15;
    EXPECT_EQ(FormatGeneralDateTime(t), "12/26/2026 15:04:05");
    // Upper-case HH uses the 24-hour clock. std::tm holds nothing finer than seconds, so the
    // milliseconds come in as the third argument and are padded to three digits.
    EXPECT_EQ(FormatDate(t, "HH:mm:ss.fff", 7), "15:04:05.007");
}

TEST(TextTest, PathPieces) {
    struct NameCase {
        const char* path;
        const char* name;
        const char* withoutExtension;
    };
    // Both slash kinds separate folders, and only the last extension is removed: Main.lua.txt
    // keeps its .lua. A path ending in a slash has an empty name.
    for (auto c :
         {NameCase{"Lua/Main.lua.txt", "Main.lua.txt", "Main.lua"}, NameCase{"a\\b\\c.txt", "c.txt", "c"},
          NameCase{"noext", "noext", "noext"}, NameCase{"dir/", "", ""}}) {
        EXPECT_EQ(FileName(c.path), c.name) << c.path;
        EXPECT_EQ(FileNameWithoutExtension(c.path), c.withoutExtension) << c.path;
    }
    EXPECT_EQ(ForwardSlashes("C:\\a\\b/c"), "C:/a/b/c");

    struct JoinCase {
        const char* first;
        const char* second;
        const char* joined;
    };
    // A second path that starts with a slash replaces the first one. A slash is inserted only
    // where both parts have text and the first does not already end in one.
    for (auto c : {JoinCase{"a", "b", "a/b"}, JoinCase{"a/", "b", "a/b"}, JoinCase{"a", "/rooted", "/rooted"},
                   JoinCase{"", "b", "b"}, JoinCase{"a", "", "a"}})
        EXPECT_EQ(PathCombine(c.first, c.second), c.joined) << c.first << " + " << c.second;
}

TEST(TextTest, CaseBlanksAndReplacementAreOrdinal) {
    // The two escaped bytes are one accented capital in UTF-8 and must pass through unchanged. The
    // letter z can follow directly because it is not a hex digit and so ends the escape.
    EXPECT_EQ(ToLowerInvariant("AbC-\xC3\x89z"), "abc-\xC3\x89z"); // only ASCII letters change
    EXPECT_EQ(Trim(" \t\r\nx y\v\f "), "x y");

    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* out;
    };
    // Replacement is a single pass that does not rescan its own output: "aaa" with a to aa stops
    // at six letters instead of growing forever. An empty search text changes nothing.
    for (auto c : {Case{"http://a/http://b", "http://", "", "a/b"}, Case{"aaa", "a", "aa", "aaaaaa"},
                   Case{"abc", "", "x", "abc"}, Case{"abc", "d", "x", "abc"}})
        EXPECT_EQ(ReplaceAll(c.text, c.from, c.to), c.out) << c.text;
}

} // namespace
} // namespace kx::text
