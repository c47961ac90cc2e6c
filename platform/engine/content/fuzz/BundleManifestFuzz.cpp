// Bundle manifests (the dependency lists of a content build) from bundles.
#include "platform/engine/content/BundleManifestData.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    kx::engine::BundleManifestData::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    return 0;
}
