// The tips table of the start-up windows.
#include "src/ui/startup/TipCenter.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    kx::TipCenter& tips = kx::TipCenter::Instance();
    // Each input replaces the singleton's table, since ReadTips clears it first, so no tips carry
    // over between runs.
    tips.ReadTips(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)tips.GetTipStr("retry");
    return 0;
}
