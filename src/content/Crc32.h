#pragma once

#include <cstdint>
#include <filesystem>
#include <istream>
#include <optional>
#include <string_view>

namespace kx {

// CRC-32 of IEEE 802.3 (zlib, PNG) over the stream from its current position to the end.
uint32_t ComputeCRC32(std::istream& stream);
uint32_t ComputeCRC32(std::string_view bytes);
// The CRC of a whole file, or nothing when it cannot be read.
std::optional<uint32_t> ComputeFileCRC32(const std::filesystem::path& path);

} // namespace kx
