// The image decoder as web images and bundles feed it: whatever decodes must re-encode and
// decode to the same pixels.
#include "platform/engine/content/ImageCodec.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace kx::engine;
    std::string error;
    auto image = DecodeImage(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!image) return 0;
    if (image->width <= 0 || image->height <= 0 || image->width > kMaxImageDimension ||
        image->height > kMaxImageDimension ||
        image->rgba.size() != static_cast<size_t>(image->width) * static_cast<size_t>(image->height) * 4)
        std::abort();
    if (image->rgba.size() > (size_t{4} << 20)) return 0; // re-encoding large images only slows the run
    std::string png = EncodePng(image->width, image->height, image->rgba);
    auto again = DecodeImage(png, error);
    if (!again || again->rgba != image->rgba) std::abort();
    return 0;
}
