/*
 * Parses the screen and touch options and feeds touches to the engine during a run. The parsers
 * return nullopt with a usage message in error unless the whole text fits. TouchFeed sorts the
 * scripted touches once, and Poll then walks them with an index as elapsed time grows. For the
 * touch key it changes the terminal's mode, which the destructor puts back, so the feed must be
 * destroyed for the shell to get its terminal back.
 */
#include "tools/kxshell/Touches.h"

#include "platform/engine/Input.h"
#include "platform/engine/Screen.h"

#include <fmt/format.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <poll.h>

namespace kx::kxshell {

namespace {

// The number must fill the whole text: "12" passes, while "12px", " 12" and "" give nullopt. The
// end check is needed because from_chars stops at the "p" and still reports success.
template <class T> std::optional<T> Number(std::string_view text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

std::optional<ScreenSize> ParseScreen(const std::string& text, std::string& error) {
    const auto x = text.find('x');
    auto w = x == std::string::npos ? std::nullopt : Number<int>(std::string_view(text).substr(0, x));
    // The split is at the first x, so "1080x1920x2" leaves "1920x2" here, which Number refuses.
    auto h = x == std::string::npos ? std::nullopt : Number<int>(std::string_view(text).substr(x + 1));
    if (!w || !h || *w < 1 || *h < 1 || *w > 16384 || *h > 16384) {
        error = "--screen needs WIDTHxHEIGHT in pixels (1 to 16384 each), not '" + text + "'";
        return std::nullopt;
    }
    return ScreenSize{*w, *h};
}

std::optional<ScriptedTouch> ParseTouch(const std::string& text, std::string& error) {
    const auto comma = text.find(',');
    const auto at = text.find('@');
    std::optional<float> x, y;
    std::optional<double> s;
    if (comma != std::string::npos && at != std::string::npos && comma < at) {
        const std::string_view v(text);
        x = Number<float>(v.substr(0, comma));
        y = Number<float>(v.substr(comma + 1, at - comma - 1));
        s = Number<double>(v.substr(at + 1));
    }
    // from_chars accepts "inf" and "nan", so finiteness is tested separately.
    if (!x || !y || !s || !std::isfinite(*x) || !std::isfinite(*y) || !std::isfinite(*s) || *s < 0) {
        error = "--touch needs X,Y@SECONDS (a point in screen pixels and seconds >= 0), not '" + text + "'";
        return std::nullopt;
    }
    return ScriptedTouch{*x, *y, *s};
}

struct TouchFeed::Saved {
    termios mode{};
};

TouchFeed::TouchFeed(std::vector<ScriptedTouch> touches, bool readKeys) : m_touches(std::move(touches)) {
    // Poll stops at the first touch not yet due, so the list must be in time order; the stable
    // sort keeps touches with equal times in the order given.
    std::stable_sort(m_touches.begin(), m_touches.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.seconds < b.seconds; });
    if (readKeys && isatty(STDIN_FILENO)) {
        m_saved = new Saved;
        if (tcgetattr(STDIN_FILENO, &m_saved->mode) == 0) {
            termios raw = m_saved->mode;
            // Without ICANON a key arrives before Enter is pressed. ISIG is left alone, so Ctrl-C
            // can still raise SIGINT.
            raw.c_lflag &= static_cast<tcflag_t>(~(ICANON | ECHO));
            raw.c_cc[VMIN] = 0;
            raw.c_cc[VTIME] = 0;
            m_restore = tcsetattr(STDIN_FILENO, TCSANOW, &raw) == 0;
            m_keys = m_restore;
        }
    }
}

TouchFeed::~TouchFeed() {
    if (m_restore) tcsetattr(STDIN_FILENO, TCSANOW, &m_saved->mode);
    delete m_saved;
}

void TouchFeed::Touch(float x, float y, double elapsed, Display& display, const char* how) {
    engine::Input::InjectTouch({x, y});
    display.Note(elapsed, fmt::format("kxshell: touch at {0},{1} ({2})", x, y, how));
}

void TouchFeed::Poll(double elapsed, Display& display) {
    // A slow frame catches up: with touches at 1.0 and 1.2 and polls at 0.9 and 1.3, the second
    // poll delivers both.
    while (m_next < m_touches.size() && m_touches[m_next].seconds <= elapsed) {
        const ScriptedTouch& t = m_touches[m_next++];
        Touch(t.x, t.y, elapsed, display, "--touch");
    }
    if (!m_keys) return;
    pollfd fd{STDIN_FILENO, POLLIN, 0};
    while (poll(&fd, 1, 0) > 0 && (fd.revents & POLLIN)) {
        char key = 0;
        // End of input also counts as readable, so a read of 0 bytes must end the loop or it would
        // spin.
        if (read(STDIN_FILENO, &key, 1) != 1) break;
        if (key == 't' || key == 'T')
            Touch(static_cast<float>(engine::Screen::width()) / 2,
                  static_cast<float>(engine::Screen::height()) / 2, elapsed, display, "key t");
    }
}

} // namespace kx::kxshell
