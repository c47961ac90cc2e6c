// Material descriptions from bundles.
#include "platform/engine/content/MaterialData.h"

#include <cstddef>
#include <cstdint>

// A refused input is a normal outcome; only a crash, a hang or a sanitizer report stops the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    kx::engine::MaterialData::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
