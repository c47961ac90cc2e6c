/*
 * Turns version files into VersionFileInfo and back. ReadVersionFile limits the size and hands the
 * text to ParseVersionFile; a file that cannot be opened throws IOException, and unusable content
 * throws FormatException.
 */
#include "src/content/VersionFile.h"

#include "platform/engine/Exceptions.h"
#include "src/util/text/Text.h"

#include <fmt/format.h>

#include <fstream>

namespace kx {

std::string FormatVersionFile(const VersionFileInfo& info) {
    return fmt::format("{0},{1},{2}", info.version, info.length, info.crc);
}

VersionFileInfo ParseVersionFile(std::string_view content) {
    auto fields = text::Split(content, ',');
    auto malformed = [&] { return FormatException(fmt::format("Malformed version file \"{0}\"", content)); };
    // More than three fields are accepted and the extra ones ignored.
    if (fields.size() < 3) throw malformed();
    VersionFileInfo info;
    auto version = text::TryParseInt<int32_t>(fields[0]);
    auto crc = text::TryParseInt<uint32_t>(fields[2]);
    if (!version || !crc) throw malformed();
    info.version = *version;
    info.length = text::ParseIntOrZero<uint64_t>(fields[1]);
    info.crc = *crc;
    return info;
}

VersionFileInfo ReadVersionFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw IOException("Unable to open " + path.string());
    // A version file is one short line; anything long is not one.
    constexpr size_t maxLength = 256;
    // Asks for one byte above the limit: a 256-byte file yields 256 and passes, while a longer one
    // yields 257 and is refused without being read whole.
    std::string content(maxLength + 1, '\0');
    in.read(content.data(), static_cast<std::streamsize>(content.size()));
    // Cuts the buffer to the bytes really read; otherwise the NUL padding would end up in the last
    // field, the CRC.
    content.resize(static_cast<size_t>(in.gcount()));
    if (content.size() > maxLength)
        throw FormatException("Malformed version file " + path.string() + ": too long");
    return ParseVersionFile(content);
}

} // namespace kx
