#include "src/util/text/Utility.h"

#include "src/util/text/Text.h"

namespace kx {

std::string Utility::FormatBytes(uint64_t bytes) {
    if (bytes == 0) return "0 B";
    struct Unit {
        uint64_t size;
        const char* name;
    };
    static constexpr Unit kUnits[] = {{1ull << 30, "GB"}, {1ull << 20, "MB"}, {1ull << 10, "KB"}};
    for (const Unit& unit : kUnits)
        if (unit.size <= bytes)
            return text::FormatHashes2(static_cast<double>(bytes) / static_cast<double>(unit.size)) + " " +
                   unit.name;
    return text::FormatHashes2(static_cast<double>(bytes)) + " B";
}

} // namespace kx
