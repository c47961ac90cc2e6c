#pragma once
// The runner's screen size and touches: `--screen WxH` sets the engine's screen, `--touch
// X,Y@SECONDS` touches the screen at a point once SECONDS of the run have passed (in the same
// form as the runner's other timed input), and on a terminal the key "t" touches the middle of
// the screen.
#include "tools/kxshell/Display.h"

#include <optional>
#include <string>
#include <vector>

namespace kx::kxshell {

struct ScreenSize {
    int width = 0, height = 0;
};

struct ScriptedTouch {
    float x = 0, y = 0;
    double seconds = 0;
};

// "1080x1920": both whole numbers in 1 .. 16384. Empty error on success.
std::optional<ScreenSize> ParseScreen(const std::string& text, std::string& error);
// "540,960@12.5": a point with finite coordinates, at seconds >= 0.
std::optional<ScriptedTouch> ParseTouch(const std::string& text, std::string& error);

// Delivers the scripted touches when due and the terminal's touch key, as engine touches.
class TouchFeed {
public:
    TouchFeed(std::vector<ScriptedTouch> touches, bool readKeys);
    ~TouchFeed();
    TouchFeed(const TouchFeed&) = delete;
    TouchFeed& operator=(const TouchFeed&) = delete;

    // Once per frame, before the frame runs.
    void Poll(double elapsed, Display& display);

private:
    void Touch(float x, float y, double elapsed, Display& display, const char* how);

    std::vector<ScriptedTouch> m_touches; // by time
    std::size_t m_next = 0;
    bool m_keys = false;
    bool m_restore = false;
    struct Saved;
    Saved* m_saved = nullptr;
};

} // namespace kx::kxshell
