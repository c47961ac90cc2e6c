#pragma once

namespace kx::kelp {

// Numbered in this order for scripts (EaseType.QuadOut == 5).
enum class EaseType {
    Linear,
    SineIn,
    SineOut,
    SineInOut,
    QuadIn,
    QuadOut,
    QuadInOut,
    CubicIn,
    CubicOut,
    CubicInOut,
    QuartIn,
    QuartOut,
    QuartInOut,
    QuintIn,
    QuintOut,
    QuintInOut,
    ExpoIn,
    ExpoOut,
    ExpoInOut,
    CircIn,
    CircOut,
    CircInOut,
    ElasticIn,
    ElasticOut,
    ElasticInOut,
    BackIn,
    BackOut,
    BackInOut,
    BounceIn,
    BounceOut,
    BounceInOut,
};

inline constexpr int kEaseTypeCount = static_cast<int>(EaseType::BounceInOut) + 1;

// The eased progress for a linear progress t in [0, 1]; 0 maps to 0 and 1 to 1 for every ease.
float Ease(EaseType type, float t);

} // namespace kx::kelp
