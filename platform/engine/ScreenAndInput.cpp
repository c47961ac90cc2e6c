#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"
#include "platform/engine/detail/Resets.h"

namespace kx::engine {

namespace {
struct DisplayState {
    int width = 1080;
    int height = 1920;
    int sleepTimeout = SleepTimeout::SystemSetting;
    bool multiTouch = true;
};

DisplayState& Display() {
    static DisplayState state;
    return state;
}
} // namespace

int Screen::width() {
    return Display().width;
}
int Screen::height() {
    return Display().height;
}
void Screen::SetResolution(int width, int height) {
    Display().width = width;
    Display().height = height;
}
int Screen::sleepTimeout() {
    return Display().sleepTimeout;
}
void Screen::SetSleepTimeout(int timeout) {
    Display().sleepTimeout = timeout;
}

bool Input::multiTouchEnabled() {
    return Display().multiTouch;
}
void Input::SetMultiTouchEnabled(bool enabled) {
    Display().multiTouch = enabled;
}

void detail::ResetScreenAndInput() {
    Display() = DisplayState{};
}

} // namespace kx::engine
