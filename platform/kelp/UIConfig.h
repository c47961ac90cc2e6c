#pragma once
// Toolkit-wide defaults. (The loader class is set through UIObjectFactory::SetLoaderExtension.)
#include "platform/engine/Math.h"

#include <string>

namespace kx::kelp {

struct UIConfig {
    // Font of text fields that name none.
    static inline std::string defaultFont;
    // Colour of the layer behind modal windows.
    static inline engine::Color modalLayerColor{0.2f, 0.2f, 0.2f, 0.5f};

    static void Reset() {
        defaultFont.clear();
        modalLayerColor = {0.2f, 0.2f, 0.2f, 0.5f};
    }
};

} // namespace kx::kelp
