/*
 * Exercises the packet format in both directions: cutting a byte stream into packets, decoding a
 * reply body and building a request body, along with the JSON text writer. The reassembler tests
 * push bytes through Feed and mostly build their streams with FramePacket, so framing and
 * reassembly are checked against each other. The request tests compare whole JSON texts, which
 * makes the order of fields part of what is checked. None of it needs a socket, and no state
 * passes from one test to another.
 */
#include "src/net/JsonValue.h"
#include "src/net/PacketCodec.h"

#include "src/util/text/Text.h"

#include <gtest/gtest.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <string>
#include <utility>
#include <vector>

namespace kx {
namespace {

using Packets = std::vector<std::pair<std::string, bool>>;

// Each body is copied into a string because the callback only gets a view, which need not stay
// valid after the callback returns.
Packets Feed(PacketReassembler& reassembler, std::string_view bytes) {
    Packets packets;
    reassembler.Append(bytes.data(), bytes.size(), [&](std::string_view body, bool gzip) {
        packets.emplace_back(std::string(body), gzip);
    });
    return packets;
}

TEST(PacketReassembler, DeliversTwoPacketsOfOneReadInOrder) {
    PacketReassembler reassembler;
    auto packets = Feed(reassembler, FramePacket("first") + FramePacket("second", true));
    EXPECT_EQ(packets, (Packets{{"first", false}, {"second", true}}));
    EXPECT_EQ(reassembler.BufferedBytes(), 0u);
}

TEST(PacketReassembler, DeliversAPacketSplitOverManyReadsOnceComplete) {
    PacketReassembler reassembler;
    std::string stream = FramePacket(R"({"e":5,"r":1})") + FramePacket("x");
    Packets packets;
    // One byte per call is the finest split there is, so it cuts inside the header as well as
    // inside the body.
    for (char byte : stream) {
        auto more = Feed(reassembler, std::string_view(&byte, 1));
        packets.insert(packets.end(), more.begin(), more.end());
    }
    EXPECT_EQ(packets, (Packets{{R"({"e":5,"r":1})", false}, {"x", false}}));
}

// An empty body is complete with its header, yet it is held until the buffer has more than the
// header in it. The byte that releases it belongs to the next packet: header plus one byte go in,
// the header is consumed and one byte stays.
TEST(PacketReassembler, KeepsABareHeaderUntilOneMoreByteArrives) {
    PacketReassembler reassembler;
    EXPECT_TRUE(Feed(reassembler, FramePacket("")).empty());
    EXPECT_EQ(reassembler.BufferedBytes(), PACKET_HEADER_SIZE);
    EXPECT_EQ(Feed(reassembler, "Z"), (Packets{{"", false}}));
    EXPECT_EQ(reassembler.BufferedBytes(), 1u);
}

TEST(PacketReassembler, RejectsLengthsBeyondTheLimitBeforeBuffering) {
    // The length is in the first four bytes, low byte first: 0x11 is 17, one above the limit of
    // 16, and four 0xff bytes would be -1 if read as signed. The explicit size 6 keeps the zero
    // bytes at which a plain literal would end.
    for (std::string header : {std::string("\x11\0\0\0\0\0", 6), std::string("\xff\xff\xff\xff\0\0", 6)}) {
        PacketReassembler reassembler(16);
        // Only seven body bytes follow the header, so the exception has to come from the announced
        // length and not from the amount received.
        EXPECT_THROW(Feed(reassembler, header + "1234567"), PacketTooLarge);
    }
    // The limit is inclusive: a body of exactly 16 bytes passes.
    PacketReassembler atLimit(16);
    EXPECT_EQ(Feed(atLimit, FramePacket(std::string(16, 'a'))).size(), 1u);
}

TEST(DecodeReply, ReadsEventCodeAndPayload) {
    PacketLimits limits;
    Reply plain = DecodeReply(R"({"e":7,"r":1,"p":{"a":[1,2]}})", false, limits);
    EXPECT_EQ(plain.e, 7);
    EXPECT_EQ(plain.r, 1);
    ASSERT_TRUE(plain.payload);
    EXPECT_EQ(JsonToText(*plain.payload), R"({"a":[1,2]})");

    // Four zero bytes follow the JSON text inside the compressed data, and the document must
    // decode all the same. With no p in it, the payload stays null.
    std::string zipped = Gzip(std::string(R"({"e":3,"r":0})") + std::string(4, '\0'));
    Reply inflated = DecodeReply(zipped, true, limits);
    EXPECT_EQ(inflated.e, 3);
    EXPECT_FALSE(inflated.payload);
}

TEST(DecodeReply, RejectsBodiesThatDoNotDecode) {
    PacketLimits limits;
    // Each body is paired with its gzip flag. Among them are valid JSON that is not an object, an
    // e given as text, a 0xff byte that is not valid UTF-8, and good JSON wrongly flagged as
    // compressed.
    const std::vector<std::pair<std::string, bool>> bad = {
        {"not json", false},
        {R"({"r":1})", false},
        {R"({"e":1})", false},
        {R"({"e":"1","r":1})", false},
        {"[1,2]", false},
        {"{\"e\":1,\"r\":1,\"p\":\"\xff\"}", false},
        {"\x1f\x8b garbage", true},
        {R"({"e":1,"r":1})", true},
        {"", false},
    };
    for (const auto& [body, gzip] : bad) {
        EXPECT_THROW(DecodeReply(body, gzip, limits), PacketError) << body;
    }
}

TEST(DecodeReply, BoundsTheInflatedSize) {
    PacketLimits limits;
    limits.maxInflatedBytes = 1000;
    // 2000 equal letters compress to far less than 1000 bytes, so only a check on the output size
    // can refuse them. The second limit equals the inflated size and must let the body through.
    std::string big = R"({"e":1,"r":1,"p":")" + std::string(2000, 'a') + R"("})";
    EXPECT_THROW(DecodeReply(Gzip(big), true, limits), PacketTooLarge);
    limits.maxInflatedBytes = big.size();
    EXPECT_EQ(DecodeReply(Gzip(big), true, limits).e, 1);
}

std::shared_ptr<const RequestTable> Table(std::vector<RequestValue> sequence,
                                          std::vector<std::pair<std::string, RequestValue>> entries) {
    return std::make_shared<const RequestTable>(RequestTable{std::move(sequence), std::move(entries)});
}

TEST(EncodeRequestBody, WritesEventCallAndParametersInOrder) {
    EXPECT_EQ(EncodeRequestBody(5, 1, {}), R"({"e":5,"c":1})");
    // Nil and unsupported entries inside a table are left out silently, whereas at the top level
    // they raise RequestArgsError. Halves go to the even neighbour: 1.5 and 2.5 both become 2, and
    // 3.5 becomes 4.
    auto nested = Table({}, {{"k", std::string("v")}, {"skip", std::monostate{}}, {"n", 1.5}});
    auto list =
        Table({2.5, std::string("t"), std::monostate{}, UnsupportedValue{"boolean"}, int32_t{9}, nested}, {});
    RequestArgs args = {std::string("a"), 3.5,         std::string("b"), std::string("x"),
                        std::string("c"), int32_t{-4}, std::string("d"), list};
    EXPECT_EQ(EncodeRequestBody(7, 2, args),
              R"({"e":7,"c":2,"p":{"a":4,"b":"x","c":-4,"d":[2,"t",9,{"k":"v","n":2}]}})");
}

TEST(EncodeRequestBody, RoundsHalvesToEven) {
    const std::vector<std::pair<double, int32_t>> cases = {{0.5, 0},   {1.5, 2}, {2.5, 2},
                                                           {-2.5, -2}, {2.6, 3}, {-0.4, 0}};
    for (auto [number, expected] : cases)
        EXPECT_EQ(text::ToInt32(number), expected) << number;
    // 2147483648 is one above the largest 32-bit value and must throw; its negative is exactly the
    // smallest one and must convert.
    EXPECT_THROW(text::ToInt32(2147483648.0), std::overflow_error);
    EXPECT_EQ(text::ToInt32(-2147483648.0), INT32_MIN);
}

TEST(EncodeRequestBody, NamesTheNilOrUnsupportedValue) {
    try {
        EncodeRequestBody(12, 1, {std::string("a"), 1.0, std::string("b"), std::monostate{}});
        FAIL();
    } catch (const RequestArgsError& error) {
        // The number after the colon is the zero-based position of the pair's name: "b" is at 2,
        // its nil value at 3.
        EXPECT_STREQ(error.what(), "12 param is null : 2");
    }
    try {
        EncodeRequestBody(12, 1, {std::string("a"), UnsupportedValue{"function"}});
        FAIL();
    } catch (const RequestArgsError& error) {
        EXPECT_STREQ(error.what(), "=====----不支持的数据对象类型 function");
    }
}

TEST(AnalyzeTableToJson, WritesKeysAsText) {
    auto inner = Table({}, {{"x", 1.0}});
    EXPECT_EQ(AnalyzeTableToJson(
                  *Table({}, {{"1", std::string("a")}, {"2", inner}, {"f", UnsupportedValue{"function"}}})),
              R"({"1":"a","2":{"x":1}})");
}

TEST(JsonToText, WritesAsRapidJsonDoesAtAnyDepthTheParserTakes) {
    // Shallow values: the same text as rapidjson's own (recursive) writer.
    for (const char* json : {R"({"a":[1,-2,3.5,true,false,null],"b":{"c":"\u00e9\"q\"\n","d":{}},"e":[]})",
                             "18446744073709551615", "-9223372036854775808", R"("text")", "[[],[{}]]"}) {
        SCOPED_TRACE(json);
        JsonPtr value = ParseJson(json);
        ASSERT_TRUE(value);
        rapidjson::StringBuffer buffer;
        rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
        value->Accept(writer);
        EXPECT_EQ(JsonToText(*value), std::string(buffer.GetString(), buffer.GetSize()));
    }
    // Game packets nested far deeper than a recursive writer's stack allows come out as they came.
    std::string objects;
    // Wraps 0 in 100000 objects, each the only member of the one around it. The text has no
    // spaces, so the output can be compared with it byte for byte.
    for (int i = 0; i < 100000; ++i)
        objects += R"({"k":)";
    objects += "0" + std::string(100000, '}');
    for (const std::string& json : {std::string(200000, '[') + std::string(200000, ']'), objects}) {
        JsonPtr value = ParseJson(json);
        ASSERT_TRUE(value);
        EXPECT_EQ(JsonToText(*value), json);
    }
}

} // namespace
} // namespace kx
