/*
 * Feeds every fuzzer input to the zip reader as an archive, with a small output bound.
 */
#include "src/util/zip/ZipUtility.h"

#include "platform/engine/Debug.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The static runs its initializer once, on the first input.
    static bool quiet = (kx::engine::Debug::SetConsoleEcho(false), true);
    (void)quiet;
    (void)kx::ZipUtility::ParseZipStream(std::string_view(reinterpret_cast<const char*>(data), size),
                                         1 << 20);
    return 0;
}
