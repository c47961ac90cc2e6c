/*
 * Turns the command line into an Options value, or into an error text for the caller to show.
 * ParseOptions registers each option with a CommandLine, lets it fill strings, lists and flags,
 * and then converts and checks the ones that need more than text. Every failed check throws a
 * UsageError, which is caught at the end and stored as the result's error. The help text takes its
 * platform and log level names from the functions that also supply the error messages, so the two
 * agree.
 */
#include "tools/kxshell/Options.h"

#include "tools/cli/CommandLine.h"

#include <charconv>
#include <cmath>

namespace kx::kxshell {

namespace {

// The whole text must be the number. "12x" stops at the x, "2.5" read as an int stops at the
// point, and empty or out-of-range text sets ec, so each gives nullopt. from_chars ignores the
// locale and takes no leading space or plus sign. For a double it also accepts "inf" and "nan", so
// callers have to test for those.
template <class T> std::optional<T> Number(const std::string& text) {
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// The list is written out by hand, so a platform added to the engine's enum shows up in the help
// and the error text only once it is added here too.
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

// Adjacent literals merge before any + applies, so each + needs a std::string on one side, which
// PlatformNames() and LogLevelNames() provide. Defaults and limits in the text are typed in by
// hand: the 10 s for --click, for example, repeats Driver::kClickGrace and has to change with it.
std::string UsageText() {
    return "usage: kxshell --app PACKAGE_OR_DIR --data DIR [--platform NAME] [--seconds S | --frames N]\n"
           "               [--fps N] [--ui-dump] [--log-console] [--setting KEY=VALUE]...\n"
           "               [--lua-dir DIR [--live-reload]] [--audio-out FILE.wav]\n"
           "               [--log-level LEVEL] [--fail-on-error] [--click WINDOW/PATH@SECONDS]...\n"
           "               [--console]\n"
           "       kxshell --lua-api markdown|annotations\n"
           "       kxshell --version | --help\n"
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
           "  --log-console    echo the whole engine log to stderr (the engine's own echo, in place of\n"
           "                   the runner's; the boot otherwise switches it off)\n"
           "  --setting K=V    a deployment setting, over the application's settings.json (e.g.\n"
           "                   crashreport.appid=..., config.host=http://127.0.0.1:8600/)\n"
           "  --lua-dir DIR    run the scripts from DIR (\"<name>.lua\" files) before the content's own\n"
           "  --live-reload    run a script of the --lua-dir again when it changes (SIGHUP restarts\n"
           "                   the whole Lua state)\n"
           "  --audio-out FILE write the mixed sound (48 kHz stereo float) to the WAV file FILE\n"
           "  --log-level L    the least severe engine message echoed to stderr: " + LogLevelNames() + "\n"
           "                   (default warning: warnings, errors and exceptions, with a script error's\n"
           "                   file and line); the log file's path is printed once it is open\n"
           "  --fail-on-error  end the run at the first error or exception logged, with exit status 4\n"
           "  --click W/P@S    press the button at path P of window W, S seconds after the run began\n"
           "                   (e.g. \"登录界面/Btn_Login@2.5\"), or once it is there and visible, up\n"
           "                   to 10 s later; repeatable, in time order\n"
           "  --console        read Lua lines from stdin and run them in the game between frames;\n"
           "                   an expression's values are printed, errors go to stderr\n"
           "  --lua-api F      print every class, method, property and enumeration the scripts can\n"
           "                   reach and exit: F is markdown (docs/lua-api.md) or annotations (stubs\n"
           "                   for the Lua language server); needs no --app\n"
           "  --version        show the runner's version\n"
           "  --help           show this text\n"
           "\n"
           "signals: SIGUSR1 sends the low-memory notice, SIGUSR2 pauses or resumes the application,\n"
           "SIGINT and SIGTERM quit through the quit notice.\n"
           "\n"
           "Options take a value as --opt VALUE or --opt=VALUE.\n"
           "\n"
           "exit status: the application's quit code (0 for a normal quit, a limit reached or a quit\n"
           "signal), 2 for bad arguments, 3 when the application cannot be started, 4 with\n"
           "--fail-on-error when an error or exception was logged.\n";
}

ParsedOptions ParseOptions(const std::vector<std::string>& args) {
    ParsedOptions result;
    Options& o = result.options;
    // Options that need converting land in these strings first; those that are plain text or flags
    // go straight into the result through `o`.
    std::string platform, seconds, frames, fps;
    std::vector<std::string> settings, clicks;
    std::string logLevel;
    cli::CommandLine line;
    line.AddValue("--app", o.app);
    line.AddValue("--data", o.dataDir);
    line.AddValue("--platform", platform);
    line.AddValue("--seconds", seconds);
    line.AddValue("--frames", frames);
    line.AddValue("--fps", fps);
    line.AddFlag("--ui-dump", o.uiDump);
    line.AddFlag("--log-console", o.logConsole);
    line.AddList("--setting", settings);
    line.AddFlag("--fail-on-error", o.failOnError);
    line.AddValue("--log-level", logLevel);
    line.AddList("--click", clicks);
    line.AddFlag("--console", o.console);
    line.AddValue("--lua-api", o.luaApi);
    line.AddValue("--lua-dir", o.luaDir);
    line.AddFlag("--live-reload", o.liveReload);
    line.AddValue("--audio-out", o.audioOut);
    try {
        switch (line.Parse(args)) {
        // Help and version return before any check below, so they work without --app and --data.
        case cli::Outcome::Help: o.help = true; return result;
        case cli::Outcome::Version: o.version = true; return result;
        case cli::Outcome::Run: break;
        }
        // The Given tests keep an absent option at its default. Without them, the empty string of
        // an unused --seconds would go through Number and be refused.
        if (line.Given("--platform")) {
            o.platform = engine::ParseRuntimePlatform(platform);
            if (!o.platform)
                throw cli::UsageError("unknown platform '" + platform + "' (one of: " + PlatformNames() + ")");
        }
        if (line.Given("--seconds")) {
            o.seconds = Number<double>(seconds);
            // Written as !(x > 0) rather than x <= 0 because every comparison with NaN is false,
            // so this form refuses "nan" as well. isfinite then refuses "inf", which is greater
            // than 0.
            if (!o.seconds || !(*o.seconds > 0) || !std::isfinite(*o.seconds))
                throw cli::UsageError("--seconds needs a number of seconds > 0, not '" + seconds + "'");
        }
        if (line.Given("--frames")) {
            o.frames = Number<long>(frames);
            if (!o.frames || *o.frames <= 0)
                throw cli::UsageError("--frames needs a whole number > 0, not '" + frames + "'");
        }
        if (line.Given("--fps")) {
            o.fps = Number<int>(fps);
            // Zero passes here, unlike for --frames, because it means frames run back to back.
            if (!o.fps || *o.fps < 0)
                throw cli::UsageError("--fps needs a whole number >= 0, not '" + fps + "'");
        }
        for (const auto& setting : settings) {
            // The split is at the first '=', so the value may contain more of them: "a=b=c" gives
            // key "a" and value "b=c". "a=" is accepted with an empty value, while "=b" has no key
            // and is refused.
            const std::size_t eq = setting.find('=');
            if (eq == std::string::npos || eq == 0)
                throw cli::UsageError("--setting needs KEY=VALUE with a non-empty key, not '" + setting + "'");
            o.settings.emplace_back(setting.substr(0, eq), setting.substr(eq + 1));
        }
        if (line.Given("--log-level")) {
            auto level = ParseLogLevel(logLevel);
            if (!level)
                throw cli::UsageError("unknown log level '" + logLevel + "' (one of: " + LogLevelNames() + ")");
            o.logLevel = *level;
        }
        for (const auto& click : clicks) {
            const std::size_t at = click.rfind('@');
            // The npos test has to come first: npos + 1 wraps to 0, so without it a bare "5" would
            // be read as its own time and accepted as a path.
            auto seconds = at == std::string::npos ? std::nullopt : Number<double>(click.substr(at + 1));
            // Zero seconds is allowed. As with --seconds, the negated comparison refuses NaN, and
            // `at == 0` refuses an empty path.
            if (at == 0 || !seconds || !(*seconds >= 0) || !std::isfinite(*seconds))
                throw cli::UsageError("--click needs WINDOW/PATH@SECONDS (seconds >= 0), not '" + click + "'");
            // Clicks are appended in the order of the list and are not sorted by time here.
            o.clicks.push_back({click.substr(0, at), *seconds});
        }
        // This return has to stay ahead of the required-option checks, since printing the API
        // needs neither --app nor --data. The options checked above are still validated, so a bad
        // --fps fails even with --lua-api.
        if (line.Given("--lua-api")) {
            if (o.luaApi != "markdown" && o.luaApi != "annotations")
                throw cli::UsageError("--lua-api needs markdown or annotations, not '" + o.luaApi + "'");
            return result; // needs no application
        }
        // Both fields are set only if their options were given and valid, so testing them is
        // enough here.
        if (o.seconds && o.frames) throw cli::UsageError("--seconds and --frames cannot be used together");
        // Testing for empty text, not Given, makes an empty value count as missing.
        if (o.app.empty()) throw cli::UsageError("missing --app PACKAGE_OR_DIR");
        if (o.dataDir.empty()) throw cli::UsageError("missing --data DIR");
        if (o.liveReload && o.luaDir.empty()) throw cli::UsageError("--live-reload needs --lua-dir DIR");
    } catch (const cli::UsageError& e) {
        // Only usage errors become a result; other exceptions pass through to the caller. The
        // options read before the failure stay filled in, so the error has to be checked before
        // they are used.
        result.error = e.what();
    }
    return result;
}

} // namespace kx::kxshell
