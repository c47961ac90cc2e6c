#include "tools/kxshell/Options.h"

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

} // namespace

std::string UsageText() {
    return "usage: kxshell --app DIR --data DIR [--platform NAME] [--seconds S | --frames N] [--fps N]\n"
           "\n"
           "Runs an application headless: loads its first built-in scene and runs frames until the\n"
           "application quits or a limit passes.\n"
           "\n"
           "  --app DIR        the application directory (holds app.json, see docs/formats.md); it is\n"
           "                   the data path, and DIR/assets the streaming assets path\n"
           "  --data DIR       the persistent data directory (created when missing); the temporary\n"
           "                   cache is DIR/cache\n"
           "  --platform NAME  the emulated platform (default Android): " +
           PlatformNames() +
           "\n"
           "  --seconds S      stop after S seconds of real time (S > 0)\n"
           "  --frames N       stop after N frames (N > 0)\n"
           "  --fps N          run N frames per second whatever the application asks; 0 runs frames\n"
           "                   back to back (default: the application's target frame rate, 30 when unset)\n"
           "  --help           show this text\n"
           "\n"
           "exit status: the application's quit code (0 for a normal quit or a limit reached),\n"
           "2 for bad arguments, 3 when the application cannot be started.\n";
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
        if (arg != "--app" && arg != "--data" && arg != "--platform" && arg != "--seconds" &&
            arg != "--frames" && arg != "--fps")
            return fail("unknown option '" + arg + "'");
        if (i + 1 >= args.size() || args[i + 1].empty()) return fail("option " + arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--app") {
            o.appDir = value;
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
        } else {
            o.fps = Number<int>(value);
            if (!o.fps || *o.fps < 0) return fail("--fps needs a whole number >= 0, not '" + value + "'");
        }
    }
    if (o.help) return result;
    if (o.seconds && o.frames) return fail("--seconds and --frames cannot be used together");
    if (o.appDir.empty()) return fail("missing --app DIR");
    if (o.dataDir.empty()) return fail("missing --data DIR");
    return result;
}

} // namespace kx::kxshell
