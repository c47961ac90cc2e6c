#include "src/net/PacketCodec.h"

#include "src/util/text/Text.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>
#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace kx {
namespace {

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

constexpr int GZIP_WINDOW_BITS = 15 + 16;

void WriteTable(JsonWriter& writer, const RequestTable& table);

// Nested values: nil and unsupported kinds are skipped by the caller.
bool IsWritable(const RequestValue& value) {
    return !std::holds_alternative<std::monostate>(value) && !std::holds_alternative<UnsupportedValue>(value);
}

void WriteNested(JsonWriter& writer, const RequestValue& value) {
    if (auto* number = std::get_if<double>(&value))
        writer.Int(text::ToInt32(*number));
    else if (auto* integer = std::get_if<int32_t>(&value))
        writer.Int(*integer);
    else if (auto* text = std::get_if<std::string>(&value))
        writer.String(text->data(), rapidjson::SizeType(text->size()));
    else if (auto* table = std::get_if<std::shared_ptr<const RequestTable>>(&value))
        WriteTable(writer, **table);
}

void WriteTable(JsonWriter& writer, const RequestTable& table) {
    writer.StartObject();
    for (const auto& [key, value] : table.entries) {
        if (!IsWritable(value)) continue;
        writer.Key(key.data(), rapidjson::SizeType(key.size()));
        WriteNested(writer, value);
    }
    writer.EndObject();
}

// A top-level table value becomes an array of its sequence part.
void WriteArgumentValue(JsonWriter& writer, const RequestValue& value) {
    if (auto* table = std::get_if<std::shared_ptr<const RequestTable>>(&value)) {
        writer.StartArray();
        for (const auto& element : (*table)->sequence) {
            if (IsWritable(element)) WriteNested(writer, element);
        }
        writer.EndArray();
        return;
    }
    WriteNested(writer, value);
}

std::string KeyText(const RequestValue& key) {
    if (auto* text = std::get_if<std::string>(&key)) return *text;
    if (auto* integer = std::get_if<int32_t>(&key)) return std::to_string(*integer);
    if (auto* number = std::get_if<double>(&key)) {
        char buffer[32];
        snprintf(buffer, sizeof buffer, "%.14g", *number);
        return buffer;
    }
    return {};
}

// A body's JSON text ends at its last non-zero byte.
std::string_view WithoutTrailingZeros(std::string_view text) {
    while (!text.empty() && text.back() == '\0')
        text.remove_suffix(1);
    return text;
}

int32_t ReadInt32Member(const rapidjson::Value& object, const char* name) {
    auto member = object.FindMember(name);
    if (member == object.MemberEnd()) throw PacketError(std::string("reply has no \"") + name + "\"");
    const auto& value = member->value;
    if (value.IsInt()) return value.GetInt();
    if (value.IsDouble()) {
        double number = value.GetDouble();
        if (std::trunc(number) == number && number >= std::numeric_limits<int32_t>::min() &&
            number <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(number);
        }
    }
    throw PacketError(std::string("reply member \"") + name + "\" is not a 32-bit integer");
}

} // namespace

std::string FramePacket(std::string_view body, bool gzipFlag) {
    std::string packet(PACKET_HEADER_SIZE + body.size(), '\0');
    auto length = static_cast<uint32_t>(body.size());
    for (int i = 0; i < 4; ++i)
        packet[i] = static_cast<char>((length >> (8 * i)) & 0xff);
    packet[5] = gzipFlag ? 1 : 0;
    body.copy(packet.data() + PACKET_HEADER_SIZE, body.size());
    return packet;
}

std::string Gzip(std::string_view data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GZIP_WINDOW_BITS, 8, Z_DEFAULT_STRATEGY) !=
        Z_OK) {
        throw PacketError("deflateInit2 failed");
    }
    std::string out(deflateBound(&stream, static_cast<uLong>(data.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    int result = deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END) throw PacketError("deflate failed");
    return out;
}

std::string Gunzip(std::string_view data, size_t maxOutput) {
    z_stream stream{};
    if (inflateInit2(&stream, GZIP_WINDOW_BITS) != Z_OK) throw PacketError("inflateInit2 failed");
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    stream.avail_in = static_cast<uInt>(data.size());
    std::string out;
    // Grow in steps of five times the compressed size, never past the limit.
    size_t step = std::max<size_t>(data.size() * 5, 4096);
    int result = Z_OK;
    while (true) {
        if (out.size() == stream.total_out) {
            if (out.size() >= maxOutput) {
                inflateEnd(&stream);
                throw PacketTooLarge("inflated body exceeds the limit of " + std::to_string(maxOutput) +
                                     " bytes");
            }
            out.resize(std::min(out.size() + step, maxOutput));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + stream.total_out);
        stream.avail_out = static_cast<uInt>(out.size() - stream.total_out);
        result = inflate(&stream, Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            if (stream.avail_in == 0) break;
            // Concatenated gzip members.
            uLong produced = stream.total_out;
            inflateReset(&stream);
            stream.total_out = produced;
            continue;
        }
        if (result == Z_BUF_ERROR && stream.avail_out > 0) break; // input ended early
        if (result != Z_OK && result != Z_BUF_ERROR) break;
    }
    std::string message = stream.msg ? stream.msg : "";
    size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END) {
        throw PacketError("gzip body does not inflate" + (message.empty() ? std::string() : ": " + message));
    }
    out.resize(produced);
    return out;
}

Reply DecodeReply(std::string_view body, bool gzip, const PacketLimits& limits) {
    std::string inflated = gzip ? Gunzip(body, limits.maxInflatedBytes) : std::string();
    std::string_view text = WithoutTrailingZeros(gzip ? std::string_view(inflated) : body);
    std::string error;
    JsonPtr root = ParseJson(text, &error);
    if (!root) throw PacketError("reply is not JSON: " + error);
    if (!root->IsObject()) throw PacketError("reply is not a JSON object");
    Reply reply;
    reply.e = ReadInt32Member(*root, "e");
    reply.r = ReadInt32Member(*root, "r");
    auto payload = root->FindMember("p");
    if (payload != root->MemberEnd()) reply.payload = JsonMember(root, payload->value);
    return reply;
}

std::string EncodeRequestBody(int32_t event, int32_t callID, const RequestArgs& args) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    writer.StartObject();
    writer.Key("e");
    writer.Int(event);
    writer.Key("c");
    writer.Int(callID);
    if (!args.empty()) {
        writer.Key("p");
        writer.StartObject();
        for (size_t i = 0; i + 1 < args.size(); i += 2) {
            const RequestValue& value = args[i + 1];
            if (std::holds_alternative<std::monostate>(value)) {
                throw RequestArgsError(std::to_string(event) + " param is null : " + std::to_string(i));
            }
            if (auto* unsupported = std::get_if<UnsupportedValue>(&value)) {
                throw RequestArgsError("=====----不支持的数据对象类型 " + unsupported->typeName);
            }
            std::string key = KeyText(args[i]);
            writer.Key(key.data(), rapidjson::SizeType(key.size()));
            WriteArgumentValue(writer, value);
        }
        writer.EndObject();
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string AnalyzeTableToJson(const RequestTable& table) {
    rapidjson::StringBuffer buffer;
    JsonWriter writer(buffer);
    WriteTable(writer, table);
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace kx
