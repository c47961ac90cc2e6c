/*
 * Pins down text and number conversions, mostly as pairs of input and expected output. Two
 * rounding rules live side by side: RoundHalfEven and the integer conversions send halves to the
 * even neighbour, while the fixed-decimal formats send them away from zero. Parsers throw
 * FormatException on bad text, and integer conversions throw OverflowException when the result
 * does not fit.
 */
#include "src/scriptbridge/Text.h"

#include "src/scriptbridge/ScriptErrors.h"

#include <gtest/gtest.h>

#include <cmath>

namespace kx::text {
namespace {

TEST(TextTest, ParseBoolAcceptsAnyCaseAndRejectsTheRest) {
    EXPECT_TRUE(ParseBool("True"));
    EXPECT_TRUE(ParseBool(" tRUE "));
    EXPECT_FALSE(ParseBool("FALSE"));
    for (const char* bad : {"", "1", "yes", "truee"})
        EXPECT_THROW(ParseBool(bad), FormatException) << bad;
}

TEST(TextTest, ParseDoubleIsStrictAboutTheWholeText) {
    EXPECT_EQ(ParseDouble(" 2.5 "), 2.5);
    EXPECT_EQ(ParseDouble("+1e3"), 1000);
    EXPECT_EQ(ParseDouble("-.5"), -0.5);
    EXPECT_TRUE(std::isinf(ParseDouble("Infinity")));
    // The C function strtod would accept inf, nan and 0x10 and read 2.5x up to the x, so passing
    // the text straight to it would break these cases.
    for (const char* bad : {"", "2.5x", "inf", "nan", "+-1", "0x10", "1,5"})
        EXPECT_THROW(ParseDouble(bad), FormatException) << bad;
}

TEST(TextTest, RoundingToDecimalsSendsHalvesToTheEvenNeighbour) {
    // 0.125 and 0.375 are exact in binary, so these are true halves: 12.5 goes to 12 and 37.5 to
    // 38.
    EXPECT_EQ(RoundHalfEven(0.125, 2), 0.12);
    EXPECT_EQ(RoundHalfEven(0.375, 2), 0.38);
    EXPECT_EQ(RoundHalfEven(1.005, 2), 1.0); // 1.005 is slightly below the half in binary
}

TEST(TextTest, IntegerConversionRoundsAndChecksRange) {
    EXPECT_EQ(ToInt32(2.5), 2);
    // The range applies after rounding: this half goes to the even -2147483648 and fits, while
    // 2147483647.5 goes to 2147483648 and does not.
    EXPECT_EQ(ToInt32(-2147483648.5), -2147483647 - 1);
    // A double cannot hold this odd number, so the literal itself is already 9007199254740992.
    EXPECT_EQ(ToInt64(9007199254740993.0), 9007199254740992LL);
    EXPECT_THROW(ToInt32(2147483647.5), OverflowException);
    EXPECT_THROW(ToInt32(NAN), OverflowException);
    EXPECT_THROW(ToInt64(9223372036854775808.0), OverflowException);
}

TEST(TextTest, NumberFormats) {
    EXPECT_EQ(FormatD(5, 2), "05");
    EXPECT_EQ(FormatD(123, 2), "123");
    EXPECT_EQ(FormatD(-5, 2), "-05");
    EXPECT_EQ(FormatD(7, 3), "007");

    // f2 keeps two decimals; hashes drops trailing zeros and a lone leading zero, so 0 becomes
    // empty text. 1.005 gives 1.01 here although RoundHalfEven gives 1.0, and -0.001 loses its
    // sign once it rounds to zero.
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
    EXPECT_EQ(FormatF(2.5, 0), "3");
    EXPECT_EQ(FormatF(33.333333f * 1, 2), "33.33");
    EXPECT_EQ(FormatF(1536.0 / 1024, 2), "1.50");
}

TEST(TextTest, FloatPrintingKeepsSevenSignificantDigits) {
    // 0.0001 is still written plainly, but 1e-5 takes an exponent. 12345678 has eight digits, so
    // it is rounded to seven and takes one too.
    struct Case {
        float in;
        const char* out;
    } cases[] = {{1.5f, "1.5"},   {3.0f, "3"},         {0.12345678f, "0.1234568"},
                 {1e8f, "1E+08"}, {0.0001f, "0.0001"}, {1e-5f, "1E-05"},
                 {-0.0f, "0"},    {0.1f, "0.1"},       {12345678.f, "1.234568E+07"}};
    for (auto c : cases)
        EXPECT_EQ(FormatFloat(c.in), c.out) << c.out;
    EXPECT_EQ(FormatFloat(NAN), "NaN");
    EXPECT_EQ(FormatFloat(-INFINITY), "-Infinity");
    EXPECT_EQ(FormatDouble(0.1), "0.1");
    EXPECT_EQ(FormatDouble(5), "5");
    EXPECT_STREQ(FormatBool(true), "True");
    EXPECT_STREQ(FormatBool(false), "False");
}

TEST(TextTest, DateFormatsUseTwelveHourClockForLowerCaseHours) {
    std::tm t{};
    t.tm_year = 2026 - 1900;
    t.tm_mon = 11;
    t.tm_mday = 26;
    struct Case {
        // Hours 15 and 3 give the same text, as do 0 and 12, because the pattern carries no
        // morning or afternoon mark.
        int hour;
        const char* name;
    } cases[] = {{15, "261226_030405"}, {3, "261226_030405"}, {0, "261226_120405"}, {12, "261226_120405"}};
    for (auto c : cases) {
        t.tm_hour = c.hour;
        t.tm_min = 4;
        t.tm_sec = 5;
        EXPECT_EQ(FormatDate(t, "yyMMdd_hhmmss"), c.name) << c.hour;
    }
    // Minute and second are still 4 and 5 from the loop.
    t.tm_hour = 15;
    EXPECT_EQ(FormatGeneralDateTime(t), "12/26/2026 15:04:05");
    EXPECT_EQ(FormatDate(t, "HH:mm:ss.fff", 7), "15:04:05.007");
}

TEST(TextTest, PathPieces) {
    EXPECT_EQ(FileNameWithoutExtension("Lua/Main.lua.txt"), "Main.lua");
    EXPECT_EQ(FileNameWithoutExtension("a\\b\\c.txt"), "c");
    EXPECT_EQ(FileNameWithoutExtension("noext"), "noext");
    EXPECT_EQ(PathCombine("a", "b"), "a/b");
    EXPECT_EQ(PathCombine("a/", "b"), "a/b");
    // A rooted second part replaces the first instead of being appended.
    EXPECT_EQ(PathCombine("a", "/rooted"), "/rooted");
    EXPECT_EQ(PathCombine("", "b"), "b");
    EXPECT_EQ(PathCombine("a", ""), "a");
}

} // namespace
} // namespace kx::text
