#include "platform/engine/Exceptions.h"
#include "src/content/VersionFile.h"

#include <cstddef>
#include <cstdint>

// A version file either parses or fails with a format error, and what parses prints back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto info = kx::ParseVersionFile(std::string_view(reinterpret_cast<const char*>(data), size));
        auto again = kx::ParseVersionFile(kx::FormatVersionFile(info));
        if (again.version != info.version || again.crc != info.crc) __builtin_trap();
    } catch (const kx::FormatException&) {
    }
    return 0;
}
