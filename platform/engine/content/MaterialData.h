#pragma once
// A material file (".mat", JSON): shader name and per-property texture offsets and scales,
// floats and colours. Parsing is thread-safe.
#include "platform/engine/Math.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kx::engine {

struct MaterialData {
    struct TextureSlot {
        std::string texture; // asset path of the texture, may be empty
        Vector2 offset{0, 0};
        Vector2 scale{1, 1};
    };
    std::string shader;
    std::map<std::string, TextureSlot> textures; // by property, e.g. "_MainTex"
    std::map<std::string, float> floats;
    std::map<std::string, Color> colors;

    // Refuses other formats and members of the wrong type.
    static std::optional<MaterialData> Parse(std::string_view json, std::string& error);
    std::string ToJson() const;
};

} // namespace kx::engine
