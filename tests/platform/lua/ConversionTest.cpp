/*
 * Sends values from C++ to Lua and back, and checks both the converted result and the error text
 * when a value does not fit. Most tests either pass a value through the Lua function same or
 * evaluate a Lua expression as a chosen C++ type. Numbers get the closest look, since Lua holds
 * them as doubles: conversion truncates fractions and rejects values out of range, while the
 * separate rounding helpers send ties to the even neighbour.
 */
#include "LuaTestSupport.h"

#include <cmath>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace kx::lua::test {
namespace {

using namespace std::string_literals;

class ConversionTest : public LuaTest {
protected:
    // An identity function in Lua, so a round trip exercises the push and the read of a type in
    // one call.
    void SetUp() override { Run("function same(...) return ... end"); }

    // C++ → Lua → C++.
    template <class T> T RoundTrip(const T& value) { return lua.Call<T>("same", value); }
};

TEST_F(ConversionTest, ScalarsRoundTrip) {
    EXPECT_EQ(RoundTrip(true), true);
    EXPECT_EQ(RoundTrip(int32_t{-7}), -7);
    // Doubles hold each integer exactly up to 2^53, so this value survives; larger ones may lose
    // their low bits.
    EXPECT_EQ(RoundTrip(int64_t{1} << 53), int64_t{1} << 53); // 64-bit integers travel as Lua numbers
    EXPECT_EQ(RoundTrip(uint8_t{255}), 255);
    EXPECT_EQ(RoundTrip(0.1), 0.1);
    EXPECT_EQ(RoundTrip(1.5f), 1.5f);
    EXPECT_EQ(RoundTrip("导航"s), "导航");
    // An empty optional travels as nil and comes back empty.
    EXPECT_EQ(RoundTrip(std::optional<int>()), std::nullopt);
    EXPECT_EQ(RoundTrip(std::optional<int>(3)), 3);
    lua.SetGlobal("big", 1e300);
    // Too large for a float, 1e300 becomes infinity, unlike integer targets, where a value out of
    // range is an error.
    EXPECT_EQ(Eval<float>("big"), std::numeric_limits<float>::infinity());
}

TEST_F(ConversionTest, StringsAndByteStringsKeepEmbeddedZeros) {
    // The explicit length matters: built from the literal alone, the string would stop at the
    // first zero and hold just "a".
    const std::string text("a\0b", 3);
    const ByteString bytes{0x00, 0xff, 0x00, 0x41};
    lua.SetGlobal("text", text);
    lua.SetGlobal("bytes", bytes);
    Run(R"(assert(#text == 3 and text:byte(2) == 0))");
    // The raw literal leaves the escapes for Lua to decode, giving the four bytes 0, 255, 0 and
    // 65.
    Run(R"(assert(type(bytes) == "string" and bytes == "\0\255\0A"))");
    EXPECT_EQ(RoundTrip(text), text);
    EXPECT_EQ(RoundTrip(bytes), bytes);
    EXPECT_EQ(Eval<ByteString>("'\\0\\1'"), (ByteString{0, 1}));
}

TEST_F(ConversionTest, ContainersBecomeTables) {
    lua.SetGlobal("list", std::vector<std::string>{"a", "b", "c"});
    lua.SetGlobal("map", std::map<std::string, int>{{"hp", 10}, {"mp", 3}});
    Run(R"(assert(#list == 3 and list[1] == "a" and list[3] == "c"))");
    Run(R"(assert(map.hp == 10 and map.mp == 3))");
    using Grid = std::vector<std::vector<int>>;
    // The empty inner table must stay as an empty row and not be dropped.
    EXPECT_EQ(Eval<Grid>("{{1, 2}, {}, {3}}"), (Grid{{1, 2}, {}, {3}}));
    EXPECT_EQ((Eval<std::unordered_map<std::string, bool>>("{on = true, off = false}")),
              (std::unordered_map<std::string, bool>{{"on", true}, {"off", false}}));
    EXPECT_EQ((Eval<std::map<int, std::string>>("{[5] = 'five', [1] = 'one'}")),
              (std::map<int, std::string>{{1, "one"}, {5, "five"}}));
    // Number keys read as string keys are converted on a copy, so the table walk still works.
    EXPECT_EQ((Eval<std::map<std::string, int>>("{10, 20, x = 30}")),
              (std::map<std::string, int>{{"1", 10}, {"2", 20}, {"x", 30}}));
    EXPECT_TRUE(Eval<std::vector<int>>("{}").empty());
}

TEST_F(ConversionTest, MismatchesSayWhatAndWhere) {
    // The tag argument supplies just the target type through decltype; its value is ignored. Each
    // call redefines kxBad, so the cases do not affect one another.
    const auto message = [this](const std::string& code, auto tag) -> std::string {
        using T = decltype(tag);
        Run("function kxBad() return " + code + " end");
        return lua.PCall<T>("kxBad").error;
    };
    EXPECT_EQ(message("'x'", 0), "bad result (number expected, got string)");
    EXPECT_EQ(message("2^40", int32_t{}), "bad result (number out of range)");
    EXPECT_EQ(message("nil", std::string()), "bad result (string expected, got nil)");
    EXPECT_EQ(message("1", false), "bad result (boolean expected, got number)");
    // The position in the message is Lua's, counted from 1, so the third element is index 3.
    EXPECT_EQ(message("{1, 2, 'x'}", std::vector<int>()),
              "bad result (number expected, got string at index 3)");
    EXPECT_EQ(message("{a = {}}", std::map<std::string, std::string>()),
              "bad result (string expected, got table at key a)");
}

TEST_F(ConversionTest, IntegersTruncateFractions) {
    EXPECT_EQ(Eval<int>("2.9"), 2);
    EXPECT_EQ(Eval<int>("-2.9"), -2);
    // The lower bound is a power of two, so a double holds it exactly and it has to be accepted.
    EXPECT_EQ(Eval<int64_t>("-2^63"), std::numeric_limits<int64_t>::min());
    // The largest int64_t is about 9.22e18, so this is just past the range. The next two cases
    // cover a negative number for an unsigned type and NaN, which has no integer value.
    EXPECT_FALSE(lua.PCall<int64_t>("same", 9.3e18).ok);
    EXPECT_FALSE(lua.PCall<uint32_t>("same", -1).ok);
    EXPECT_FALSE(lua.PCall<int>("same", std::nan("")).ok);
}

TEST(RoundingTest, HalvesGoToTheEvenNeighbour) {
    // An empty expected value means the input must be rejected. The range applies to the rounded
    // result: 2147483647.4 rounds down into range, 2147483647.5 ties up to 2147483648 and is
    // refused, and -2147483648.5 ties to the even lower limit and is accepted.
    const struct {
        double value;
        std::optional<int32_t> rounded;
    } cases[] = {
        {0.5, 0},
        {1.5, 2},
        {2.5, 2},
        {-2.5, -2},
        {-0.5, 0},
        {2.4999, 2},
        {2.5001, 3},
        {-3.5, -4},
        {2147483647.4, 2147483647},
        {2147483647.5, std::nullopt},
        {-2147483648.5, -2147483648},
        {std::nan(""), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToInt32(c.value), c.rounded) << c.value;
    // The tie between 10000000000 and 10000000001 goes to the even one.
    EXPECT_EQ(RoundToInt64(1e10 + 0.5), int64_t{10000000000});
    EXPECT_EQ(RoundToInt64(9.3e18), std::nullopt);
}

} // namespace
} // namespace kx::lua::test
