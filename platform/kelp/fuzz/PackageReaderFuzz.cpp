// libFuzzer target: the package reader must refuse or accept any bytes without crashing.
#include "platform/kelp/PackageReader.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto result = kx::kelp::ReadPackage(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!result.package && result.error.empty()) __builtin_trap();
    return 0;
}
