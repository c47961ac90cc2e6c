/*
 * Screen and Input read and write one function-local DisplayState, so a single assignment resets
 * both. Setters store what they are given without checking it, getters return the stored value,
 * and nothing here takes a lock.
 */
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
    uint64_t touches = 0;
    Vector2 lastTouch{0, 0};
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

void Input::InjectTouch(Vector2 position) {
    // The serial goes up even when the position repeats, so a caller that compares serials notices
    // a second touch on the same spot.
    ++Display().touches;
    Display().lastTouch = position;
}
uint64_t Input::touchSerial() {
    return Display().touches;
}
Vector2 Input::lastTouchPosition() {
    return Display().lastTouch;
}

void detail::ResetScreenAndInput() {
    // The touch serial returns to 0 too, so a serial saved before the reset cannot be compared
    // with later ones.
    Display() = DisplayState{};
}

} // namespace kx::engine
