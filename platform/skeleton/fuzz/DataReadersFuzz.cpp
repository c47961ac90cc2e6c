// The data-record reader and the skeleton reader over any bytes: a record's fields go on to the
// skeleton reader, as a loaded skeleton asset's do.
#include "platform/engine/content/DataAsset.h"
#include "platform/skeleton/SkeletonData.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (auto record = kx::engine::DataRecord::Parse(bytes, error)) {
        auto skeleton = kx::skeleton::SkeletonData::Parse(record->fields, error);
        if (skeleton) {
            for (const auto& bone : skeleton->bones)
                if (bone.parent >= static_cast<int>(skeleton->bones.size())) __builtin_trap();
        }
        auto again = kx::engine::DataRecord::Parse(record->ToJson(), error);
        if (!again || again->type != record->type) __builtin_trap();
    }
    (void)kx::skeleton::SkeletonData::Parse(bytes, error);
    return 0;
}
