// Feeds arbitrary bytes, in arbitrary read sizes, through reassembly and decoding.
#include "src/net/PacketCodec.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kx::PacketLimits limits;
    limits.maxBodyBytes = 1 << 16;
    limits.maxInflatedBytes = 1 << 20;
    kx::PacketReassembler reassembler(limits.maxBodyBytes);
    // The first byte picks the read size, so packets straddle reads in every way.
    size_t step = size > 0 ? data[0] % 17 + 1 : 1;
    try {
        for (size_t at = size > 0 ? 1 : 0; at < size; at += step) {
            size_t count = at + step <= size ? step : size - at;
            reassembler.Append(data + at, count, [&](std::string_view body, bool gzip) {
                try {
                    kx::Reply reply = kx::DecodeReply(body, gzip, limits);
                    if (reply.payload) (void)kx::JsonToText(*reply.payload);
                } catch (const kx::PacketError&) {
                }
            });
        }
    } catch (const kx::PacketTooLarge&) {
    }
    return 0;
}
