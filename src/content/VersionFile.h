#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace kx {

// The one-line file beside each manifest: "{version},{byte length},{crc32}".
struct VersionFileInfo {
    int32_t version = 0;
    uint64_t length = 0;
    uint32_t crc = 0;
};

std::string FormatVersionFile(const VersionFileInfo& info);
// Reads the version (first field) and the CRC (third); the length is informational and read
// leniently. Throws FormatException with the offending text otherwise.
VersionFileInfo ParseVersionFile(std::string_view text);
VersionFileInfo ReadVersionFile(const std::filesystem::path& path);

} // namespace kx
