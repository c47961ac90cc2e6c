// kxpack's inputs written by hand: pack rules (first byte even) and bundle build plans (odd).
#include "platform/engine/content/tools/BundleBuild.h"
#include "tools/kxpack/PackRules.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2) {
        std::string error;
        (void)kx::engine::BundleBuildPlan::Parse(text, error);
        return 0;
    }
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("kx-fuzz-rules-" + std::to_string(::getpid()) + ".json");
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    try {
        (void)kx::kxpack::ReadPackRules(file);
    } catch (const std::runtime_error&) {
        // Refused with the file and the reason.
    }
    return 0;
}
