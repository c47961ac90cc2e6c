#pragma once
// The stage's content scale: UI is laid out for a design resolution and scaled to the screen so
// that the whole design fits (the smaller of the two ratios wins).
namespace kx::kelp {

class UIContentScaler {
public:
    static void SetDesignResolution(int width, int height);
    // 0 until a design resolution is set.
    static int designResolutionX();
    static int designResolutionY();
    // Screen pixels per UI unit; 1 without a design resolution.
    static float scaleFactor();
    static void Reset();
};

} // namespace kx::kelp
