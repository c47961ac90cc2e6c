#pragma once

#include "src/net/JsonValue.h"
#include "src/net/RequestArgs.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

// The game server's packet format: a 6-byte header (body length, 32-bit little-endian; one unused
// byte; a gzip flag) followed by a UTF-8 JSON body.
namespace kx {

inline constexpr size_t PACKET_HEADER_SIZE = 6;

// Bounds on what a peer can make us allocate.
struct PacketLimits {
    size_t maxBodyBytes = size_t{16} << 20;
    size_t maxInflatedBytes = size_t{64} << 20;
};

// A received body that cannot be decoded.
class PacketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A length (announced or inflated) beyond the limits.
class PacketTooLarge : public PacketError {
public:
    using PacketError::PacketError;
};

// A request argument list that cannot be sent; the message is the text to log.
class RequestArgsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Header + body.
std::string FramePacket(std::string_view body, bool gzipFlag = false);

// RFC 1952 gzip of `data` (used by servers and tests).
std::string Gzip(std::string_view data);
// Inflates gzip data; throws PacketTooLarge past `maxOutput` bytes and PacketError on bad data.
std::string Gunzip(std::string_view data, size_t maxOutput);

// Cuts a received byte stream into packets. A header is only read once at least one byte follows
// it, so an empty body at the very end of the buffer waits for more data.
class PacketReassembler {
public:
    explicit PacketReassembler(size_t maxBodyBytes = PacketLimits{}.maxBodyBytes)
        : m_maxBodyBytes(maxBodyBytes) {}

    // Appends the bytes and calls onPacket(std::string_view body, bool gzip) for every complete
    // packet, in order. Throws PacketTooLarge for a length beyond the limit; whatever onPacket
    // throws propagates, with the packets before it consumed.
    template <typename OnPacket> void Append(const void* data, size_t size, OnPacket&& onPacket);

    void Clear() { m_buffer.clear(); }
    size_t BufferedBytes() const { return m_buffer.size(); }

private:
    struct Consumed {
        std::vector<char>& buffer;
        size_t count = 0;
        ~Consumed() {
            if (count > buffer.size()) count = buffer.size(); // a callback may have cleared the buffer
            buffer.erase(buffer.begin(), buffer.begin() + static_cast<std::ptrdiff_t>(count));
        }
    };

    size_t m_maxBodyBytes;
    std::vector<char> m_buffer;
};

// A decoded reply: event id, result code, payload (null when the reply had no "p").
struct Reply {
    int32_t e = 0;
    int32_t r = 0;
    JsonPtr payload;
};

// Inflates (when flagged), drops trailing zero bytes and parses {"e","r"[,"p"]}. Throws PacketError.
Reply DecodeReply(std::string_view body, bool gzip, const PacketLimits& limits);

// The JSON object {"e","c"[,"p"]} of a request. Throws RequestArgsError with the text to log for a
// nil or unsupported value; OverflowException for a number outside the 32-bit range (halves round to even).
std::string EncodeRequestBody(int32_t event, int32_t callID, const RequestArgs& args);

// A script table as a JSON object: keys in text form, values converted like request values.
std::string AnalyzeTableToJson(const RequestTable& table);

template <typename OnPacket>
void PacketReassembler::Append(const void* data, size_t size, OnPacket&& onPacket) {
    const char* bytes = static_cast<const char*>(data);
    m_buffer.insert(m_buffer.end(), bytes, bytes + size);
    Consumed consumed{m_buffer};
    while (m_buffer.size() - consumed.count >= PACKET_HEADER_SIZE + 1) {
        const auto* header = reinterpret_cast<const unsigned char*>(m_buffer.data() + consumed.count);
        uint32_t length = uint32_t{header[0]} | uint32_t{header[1]} << 8 | uint32_t{header[2]} << 16 |
                          uint32_t{header[3]} << 24;
        bool gzip = header[5] != 0;
        if (length > m_maxBodyBytes) {
            throw PacketTooLarge("packet body of " + std::to_string(length) + " bytes exceeds the limit of " +
                                 std::to_string(m_maxBodyBytes));
        }
        size_t available = m_buffer.size() - consumed.count - PACKET_HEADER_SIZE;
        if (available < length) break;
        std::string_view body(m_buffer.data() + consumed.count + PACKET_HEADER_SIZE, length);
        consumed.count += PACKET_HEADER_SIZE + length;
        onPacket(body, gzip);
    }
}

} // namespace kx
