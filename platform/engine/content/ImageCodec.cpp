#include "platform/engine/content/ImageCodec.h"

#include <fmt/format.h>

// The one place the stb image coders are compiled.
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image.h>
#include <stb_image_write.h>

#include <climits>
#include <cstdint>
#include <memory>

namespace kx::engine {

namespace {

// Whether every chunk of a PNG lies within the file. The decoder sizes its buffer from the lengths
// the chunks declare before it reads them, so one forged length would make it ask for gigabytes;
// checked first, what it allocates stays bounded by the file's own size.
bool PngChunksFit(std::string_view bytes) {
    constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);
    if (bytes.substr(0, kSignature.size()) != kSignature) return true; // not a PNG: nothing to check
    auto byteAt = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(bytes[i])); };
    size_t at = kSignature.size();
    while (bytes.size() - at >= 12) {
        const uint32_t length = byteAt(at) << 24 | byteAt(at + 1) << 16 | byteAt(at + 2) << 8 | byteAt(at + 3);
        if (length > bytes.size() - at - 12) return false;
        if (bytes.substr(at + 4, 4) == "IEND") return true;
        at += 12 + length;
    }
    return true; // a file cut between chunks: the decoder says what is missing
}

} // namespace

std::optional<Image> DecodeImage(std::string_view bytes, std::string& error) {
    if (bytes.empty() || bytes.size() > INT_MAX) {
        error = "not an image";
        return std::nullopt;
    }
    auto data = reinterpret_cast<const stbi_uc*>(bytes.data());
    int length = static_cast<int>(bytes.size());
    int w = 0, h = 0, channels = 0;
    if (!stbi_info_from_memory(data, length, &w, &h, &channels)) {
        error = fmt::format("not a PNG or JPEG image: {0}", stbi_failure_reason());
        return std::nullopt;
    }
    if (w <= 0 || h <= 0 || w > kMaxImageDimension || h > kMaxImageDimension) {
        error = fmt::format("image of {0}x{1} pixels is larger than allowed", w, h);
        return std::nullopt;
    }
    if (!PngChunksFit(bytes)) {
        error = "the image cannot be decoded: a PNG chunk runs past the end of the file";
        return std::nullopt;
    }
    std::unique_ptr<stbi_uc, void (*)(void*)> pixels(
        stbi_load_from_memory(data, length, &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) {
        error = fmt::format("the image cannot be decoded: {0}", stbi_failure_reason());
        return std::nullopt;
    }
    Image image{w, h, {}};
    image.rgba.assign(reinterpret_cast<const char*>(pixels.get()), static_cast<size_t>(w) * h * 4);
    return image;
}

std::string EncodePng(int width, int height, std::string_view rgba) {
    if (width <= 0 || height <= 0 || rgba.size() != static_cast<size_t>(width) * height * 4) return {};
    std::string png;
    auto append = [](void* context, void* data, int size) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
    };
    if (!stbi_write_png_to_func(append, &png, width, height, 4, rgba.data(), width * 4)) return {};
    return png;
}

} // namespace kx::engine
