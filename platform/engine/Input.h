#pragma once
// Input settings. Main thread only.
namespace kx::engine {

class Input {
public:
    // True by default.
    static bool multiTouchEnabled();
    static void SetMultiTouchEnabled(bool enabled);
};

} // namespace kx::engine
