#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// Reads zip archives that servers send as response bodies.
class ZipUtility {
public:
    // Inflated bytes beyond this end the reading like a damaged archive.
    static constexpr size_t MAX_OUTPUT = size_t{64} << 20;

    // The contents of the archive's entries, one after another in archive order. On any reading
    // error the failure is logged and what was read so far is returned.
    static std::string ParseZipStream(std::string_view ZipByte, size_t maxOutput = MAX_OUTPUT);

    struct StreamResult {
        std::string content;
        // The content was cut off at maxOutput: the caller must not take it for the whole reply.
        bool exceeded = false;
    };
    // ParseZipStream that also tells whether the output bound cut the content short.
    static StreamResult ReadZipStream(std::string_view ZipByte, size_t maxOutput = MAX_OUTPUT);
};

} // namespace kx
