// Bundle files from outside: the archive, its index and every asset decoder.
#include "platform/engine/content/AssetDecoder.h"
#include "platform/engine/content/BundleContents.h"
#include "platform/engine/content/BundleIndex.h"

#include <cstddef>
#include <cstdint>

// The raw bytes go to the index parser first, so it is reached even by input that is no zip. Only
// input that opens as a bundle reaches the asset decoders, with the paths and types its own index
// declares.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kx::engine;
    std::string bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    BundleIndex::Parse(bytes, error);
    auto contents = BundleContents::OpenMemory(bytes, error);
    if (!contents) return 0;
    for (const auto& asset : contents->index().assets) {
        contents->Find(asset.path);
        if (auto entry = contents->zip().Read(asset.path, &error))
            DecodeAsset(asset.path, asset.type, *entry);
    }
    return 0;
}
