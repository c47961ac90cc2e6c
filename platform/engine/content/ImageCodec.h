#pragma once
// PNG and JPEG decoding to 8-bit RGBA, PNG encoding. Thread-safe.
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

struct Image {
    int width = 0;
    int height = 0;
    std::string rgba; // width * height * 4 bytes, rows top to bottom
};

inline constexpr int kMaxImageDimension = 16384;

// std::nullopt with a reason for anything but a PNG or JPEG within kMaxImageDimension.
std::optional<Image> DecodeImage(std::string_view bytes, std::string& error);
// A PNG of the RGBA pixels; empty when the size does not match the pixels.
std::string EncodePng(int width, int height, std::string_view rgba);

} // namespace kx::engine
