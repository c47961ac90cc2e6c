/*
 * Hands byte-count formatting on to the text helpers, which hold the rules.
 */
#include "src/util/text/Utility.h"

#include "src/util/text/Text.h"

namespace kx {

std::string Utility::FormatBytes(uint64_t bytes) {
    return text::FormatBytes(bytes);
}

} // namespace kx
