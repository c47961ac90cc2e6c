#pragma once
// The emulated screen (a portrait phone, 1080 x 1920, unless set). Main thread only.
namespace kx::engine {

struct SleepTimeout {
    static constexpr int NeverSleep = -1;
    static constexpr int SystemSetting = -2;
};

class Screen {
public:
    static int width();
    static int height();
    static void SetResolution(int width, int height);
    // SleepTimeout::SystemSetting by default.
    static int sleepTimeout();
    static void SetSleepTimeout(int timeout);
};

} // namespace kx::engine
