#pragma once

#include <cstdint>
#include <string>

namespace kx {

class Utility {
public:
    // "0 B", "512 B", "1.5 KB", "2 MB", "1.25 GB": the largest unit not above the value, at most
    // two decimals.
    static std::string FormatBytes(uint64_t bytes);
};

} // namespace kx
