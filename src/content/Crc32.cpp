/*
 * Computes zlib CRC-32 checksums of streams, memory and files.
 */
#include "src/content/Crc32.h"

#include <zlib.h>

#include <array>
#include <fstream>

namespace kx {

uint32_t ComputeCRC32(std::istream& stream) {
    std::array<char, 4096> chunk;
    uLong crc = crc32(0L, Z_NULL, 0);
    // A 5000-byte stream is read as 4096 and then 904 bytes; the short read ends the loop only
    // after its bytes are counted.
    while (stream) {
        stream.read(chunk.data(), chunk.size());
        auto n = stream.gcount();
        if (n <= 0) break;
        crc = crc32(crc, reinterpret_cast<const Bytef*>(chunk.data()), static_cast<uInt>(n));
    }
    return static_cast<uint32_t>(crc);
}

uint32_t ComputeCRC32(std::string_view bytes) {
    uLong crc = crc32(0L, Z_NULL, 0);
    // crc32_z takes a size_t length, so large buffers need no chunking.
    crc = crc32_z(crc, reinterpret_cast<const Bytef*>(bytes.data()), bytes.size());
    return static_cast<uint32_t>(crc);
}

std::optional<uint32_t> ComputeFileCRC32(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    uint32_t crc = ComputeCRC32(in);
    // Reaching the end sets eof and fail but not bad, so only a real read error discards the
    // partial checksum.
    if (in.bad()) return std::nullopt;
    return crc;
}

} // namespace kx
