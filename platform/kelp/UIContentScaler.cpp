/*
 * Holds one process-wide design resolution and works out the scale from the current screen size at
 * each call, so nothing is cached that a resize could make stale.
 */
#include "platform/kelp/UIContentScaler.h"

#include "platform/engine/Screen.h"

#include <algorithm>

namespace kx::kelp {
namespace {

int g_designX = 0;
int g_designY = 0;

} // namespace

void UIContentScaler::SetDesignResolution(int width, int height) {
    g_designX = width;
    g_designY = height;
}

int UIContentScaler::designResolutionX() {
    return g_designX;
}
int UIContentScaler::designResolutionY() {
    return g_designY;
}

float UIContentScaler::scaleFactor() {
    int screenX = engine::Screen::width(), screenY = engine::Screen::height();
    if (g_designX <= 0 || g_designY <= 0 || screenX <= 0 || screenY <= 0) return 1;
    // A 1080x1920 design on a 1080x1440 screen gives min(1, 0.75) = 0.75.
    return std::min(static_cast<float>(screenX) / g_designX, static_cast<float>(screenY) / g_designY);
}

void UIContentScaler::Reset() {
    g_designX = g_designY = 0;
}

} // namespace kx::kelp
