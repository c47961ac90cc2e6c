#include "tools/kxshell/Options.h"

#include "tools/kxshell/Screenshots.h"

#include <charconv>
#include <cmath>

namespace kx::kxshell {

namespace {

template <class T> std::optional<T> Number(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::string PlatformNames() {
    std::string names;
    for (auto p : {engine::RuntimePlatform::Android, engine::RuntimePlatform::IPhonePlayer,
                   engine::RuntimePlatform::WindowsPlayer, engine::RuntimePlatform::WindowsEditor,
                   engine::RuntimePlatform::OSXPlayer, engine::RuntimePlatform::OSXEditor,
                   engine::RuntimePlatform::WebGLPlayer, engine::RuntimePlatform::LinuxPlayer,
                   engine::RuntimePlatform::Other}) {
        if (!names.empty()) names += ", ";
        names += engine::ToString(p);
    }
    return names;
}

bool TakesValue(const std::string& option) {
    for (const char* name : {"--app", "--data", "--platform", "--seconds", "--frames", "--fps", "--setting",
                             "--screenshot", "--screenshot-at", "--record", "--record-fps", "--screen"})
        if (option == name) return true;
    return false;
}

} // namespace

std::string UsageText() {
    return "usage: kxshell --app PACKAGE_OR_DIR --data DIR [--platform NAME] [--seconds S | --frames N]\n"
           "               [--fps N] [--ui-dump] [--log-console] [--setting KEY=VALUE]...\n"
           "               [--screen WxH] [--screenshot FILE.png] [--screenshot-at S]...\n"
           "               [--record DIR [--record-fps N]]\n"
           "\n"
           "Boots an application headless from its first built-in scene and runs its frames until it\n"
           "quits, a limit passes or a quit signal arrives. On a terminal the screen shows what a player\n"
           "would see (windows, texts, buttons, progress, downloads); otherwise it prints plain lines.\n"
           "\n"
           "  --app PATH       the application package (a zip) or directory, holding app.json and\n"
           "                   optionally settings.json (see tools/kxshell/README.md)\n"
           "  --data DIR       the persistent data directory (created when missing); the temporary\n"
           "                   cache is DIR/cache\n"
           "  --platform NAME  the emulated platform (default Android): " +
           PlatformNames() +
           "\n"
           "  --seconds S      stop after S seconds of real time (S > 0)\n"
           "  --frames N       stop after N frames (N > 0)\n"
           "  --fps N          run N frames per second whatever the application asks; 0 runs frames\n"
           "                   back to back (default: the application's target frame rate, 30 when unset)\n"
           "  --ui-dump        show the UI toolkit's whole dump instead of the player's view\n"
           "  --log-console    echo the engine log to stderr (the boot otherwise switches it off)\n"
           "  --setting K=V    a deployment setting, over the application's settings.json (e.g.\n"
           "                   crashreport.appid=..., config.host=http://127.0.0.1:8600/)\n"
           "  --screen WxH     the screen's size in pixels (default 1080x1920); the UI is scaled to it\n"
           "  --screenshot F   write the last frame as a PNG at exit\n"
           "  --screenshot-at S  write the frame S seconds into the run (repeatable) as F-1.png, F-2.png,\n"
           "                   ... in the order of the times (F from --screenshot, else DIR/screenshot.png)\n"
           "  --record DIR     write frames to DIR/frame-00001.png, ... with DIR/frames.jsonl listing each\n"
           "                   frame's time and UI dump; --record-fps N frames a second (default 10)\n"
           "  --help           show this text\n"
           "\n"
           "signals: SIGUSR1 sends the low-memory notice, SIGUSR2 pauses or resumes the application,\n"
           "SIGINT and SIGTERM quit through the quit notice.\n"
           "\n"
           "exit status: the application's quit code (0 for a normal quit, a limit reached or a quit\n"
           "signal), 2 for bad arguments, 3 when the application cannot be started.\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    auto fail = [&](std::string error) {
        result.error = std::move(error);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            o.help = true;
            continue;
        }
        if (arg == "--ui-dump") {
            o.uiDump = true;
            continue;
        }
        if (arg == "--log-console") {
            o.logConsole = true;
            continue;
        }
        if (!TakesValue(arg)) return fail("unknown option '" + arg + "'");
        if (i + 1 >= args.size() || args[i + 1].empty()) return fail("option " + arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--app") {
            o.app = value;
        } else if (arg == "--data") {
            o.dataDir = value;
        } else if (arg == "--platform") {
            o.platform = engine::ParseRuntimePlatform(value);
            if (!o.platform)
                return fail("unknown platform '" + value + "' (one of: " + PlatformNames() + ")");
        } else if (arg == "--seconds") {
            o.seconds = Number<double>(value);
            if (!o.seconds || !(*o.seconds > 0) || !std::isfinite(*o.seconds))
                return fail("--seconds needs a number of seconds > 0, not '" + value + "'");
        } else if (arg == "--frames") {
            o.frames = Number<long>(value);
            if (!o.frames || *o.frames <= 0)
                return fail("--frames needs a whole number > 0, not '" + value + "'");
        } else if (arg == "--fps") {
            o.fps = Number<int>(value);
            if (!o.fps || *o.fps < 0) return fail("--fps needs a whole number >= 0, not '" + value + "'");
        } else if (arg == "--screenshot") {
            o.screenshot = value;
        } else if (arg == "--screenshot-at") {
            auto at = Number<double>(value);
            if (!at || !(*at >= 0) || !std::isfinite(*at))
                return fail("--screenshot-at needs a number of seconds >= 0, not '" + value + "'");
            o.screenshotAt.push_back(*at);
        } else if (arg == "--record") {
            o.recordDir = value;
        } else if (arg == "--record-fps") {
            o.recordFps = Number<int>(value);
            if (!o.recordFps || *o.recordFps <= 0)
                return fail("--record-fps needs a whole number > 0, not '" + value + "'");
        } else if (arg == "--screen") {
            o.screen = ParseScreenSize(value);
            if (!o.screen) return fail("--screen needs WIDTHxHEIGHT in pixels, not '" + value + "'");
        } else {
            const std::size_t eq = value.find('=');
            if (eq == std::string::npos || eq == 0)
                return fail("--setting needs KEY=VALUE with a non-empty key, not '" + value + "'");
            o.settings.emplace_back(value.substr(0, eq), value.substr(eq + 1));
        }
    }
    if (o.help) return result;
    if (o.seconds && o.frames) return fail("--seconds and --frames cannot be used together");
    if (std::string picture = CheckPictureOptions(o); !picture.empty()) return fail(picture);
    if (o.app.empty()) return fail("missing --app PACKAGE_OR_DIR");
    if (o.dataDir.empty()) return fail("missing --data DIR");
    return result;
}

} // namespace kx::kxshell
