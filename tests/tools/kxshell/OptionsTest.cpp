/*
 * Checks ParseOptions, which turns a list of arguments, without the program's name, into options
 * and an error text that is empty when the command line is accepted. The tests call it directly,
 * with no process started: one for accepted command lines, one for the help, and one for a table
 * of refused ones. UsageText is checked along with the help, so a new option has to be added to
 * the word list there.
 */
#include "tools/kxshell/Options.h"

#include <gtest/gtest.h>

namespace kx::kxshell {
namespace {

TEST(Options, AFullCommandLineIsRead) {
    // A setting is split at its first "=": "crashreport.appid=x=1" gives the value "x=1", and
    // "config.host=" gives an empty value, which is allowed.
    ParsedOptions p =
        ParseOptions({"--app", "a.zip", "--data", "d", "--platform", "iphoneplayer", "--frames", "12",
                      "--fps", "0", "--ui-dump", "--log-console", "--setting", "crashreport.appid=x=1",
                      "--setting", "config.host=", "--setting", "crashreport.appid=y"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.app, "a.zip");
    EXPECT_EQ(p.options.dataDir, "d");
    // The name was given in lower case, so its spelling need not match the enumerator's.
    EXPECT_EQ(p.options.platform, engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(p.options.frames, 12);
    // Zero is a valid rate, though --frames and --seconds refuse it.
    EXPECT_EQ(p.options.fps, 0);
    EXPECT_TRUE(p.options.uiDump);
    EXPECT_TRUE(p.options.logConsole);
    // A limit that was not given stays unset instead of becoming 0.
    EXPECT_FALSE(p.options.seconds);
    using Setting = std::pair<std::string, std::string>;
    // A repeated key is kept twice, in the order given; the parser does not merge settings.
    EXPECT_EQ(p.options.settings,
              (std::vector<Setting>{
                  {"crashreport.appid", "x=1"}, {"config.host", ""}, {"crashreport.appid", "y"}}));
    // Both spellings of a value, a later value winning, as every kx tool reads them.
    ParsedOptions joined = ParseOptions({"--app=a", "--data", "d", "--frames=3", "--setting=k=v", "--app", "b",
                                         "--log-level=error", "--fail-on-error", "--console",
                                         "--click", "登录界面/Btn_Login@2.5", "--click=w/b@0"});
    // The first --app was "a"; for an option with a single value the later one replaces it, while
    // --setting and --click add to their lists.
    ASSERT_EQ(joined.error, "");
    EXPECT_EQ(joined.options.app, "b");
    EXPECT_EQ(joined.options.frames, 3);
    EXPECT_EQ(joined.options.settings, (std::vector<Setting>{{"k", "v"}}));
    EXPECT_EQ(joined.options.logLevel, LogLevel::Error);
    EXPECT_TRUE(joined.options.failOnError && joined.options.console);
    // The part after "@" is the time in seconds. 0 is accepted here, and -1 is refused in the
    // table below. Both times are exact in binary, so comparing them with == holds.
    EXPECT_EQ(joined.options.clicks,
              (std::vector<Options::Click>{{"登录界面/Btn_Login", 2.5}, {"w/b", 0}}));
    ParsedOptions plain = ParseOptions({"--app", "a", "--data", "d", "--seconds", "1.5"});
    EXPECT_EQ(plain.options.seconds, 1.5);
    EXPECT_FALSE(plain.options.uiDump || plain.options.logConsole || plain.options.failOnError);
    EXPECT_EQ(plain.options.logLevel, LogLevel::Warning);
    // Accepted without --app and --data; just the flag is looked at.
    EXPECT_TRUE(ParseOptions({"--version"}).options.version);
}

TEST(Options, HelpNeedsNothingElseAndDocumentsEveryOptionAndSignal) {
    // Without --help this command line would be refused for its missing --app.
    ParsedOptions p = ParseOptions({"--help"});
    EXPECT_EQ(p.error, "");
    EXPECT_TRUE(p.options.help);
    for (const char* word : {"--app", "--data", "--platform", "--seconds", "--frames", "--fps", "--ui-dump",
                             "--log-console", "--setting", "--log-level", "--fail-on-error", "--click", "--console",
                             "--version", "--help", "SIGUSR1", "SIGUSR2", "SIGTERM", "4 with"})
        EXPECT_NE(UsageText().find(word), std::string::npos) << word;
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    // Each text is a part of the expected error, so it may stop in the middle, as after "info,
    // warning". Most rows carry a valid --app and --data, because a command line without them
    // would be refused for that instead. The empty one shows that --app is reported before --data.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "missing --app PACKAGE_OR_DIR"},
        {{"--app", "a"}, "missing --data DIR"},
        {{"--app", "a", "--data"}, "option --data needs a value"},
        {{"--app", "a", "--data", "d", "--bogus"}, "unknown option '--bogus'"},
        {{"--app", "a", "--data", "d", "--platform", "Amiga"}, "unknown platform 'Amiga'"},
        {{"--app", "a", "--data", "d", "--seconds", "0"}, "--seconds needs a number of seconds > 0"},
        {{"--app", "a", "--data", "d", "--seconds", "x"}, "--seconds needs"},
        {{"--app", "a", "--data", "d", "--frames", "2.5"}, "--frames needs a whole number > 0"},
        {{"--app", "a", "--data", "d", "--fps", "-1"}, "--fps needs a whole number >= 0"},
        {{"--app", "a", "--data", "d", "--seconds", "1", "--frames", "3"}, "cannot be used together"},
        {{"--app", "a", "--data", "d", "--setting", "novalue"}, "--setting needs KEY=VALUE"},
        {{"--app", "a", "--data", "d", "--setting", "=v"}, "--setting needs KEY=VALUE with a non-empty key"},
        {{"--app", "a", "--data", "d", "--setting"}, "option --setting needs a value"},
        {{"--app", "a", "--data="}, "option --data needs a value"},
        {{"--app", "a", "--data", "d", "extra"}, "unexpected argument 'extra'"},
        {{"--app", "a", "--data", "d", "--log-level", "loud"}, "unknown log level 'loud' (one of: info, warning"},
        {{"--app", "a", "--data", "d", "--click", "w/b"}, "--click needs WINDOW/PATH@SECONDS"},
        {{"--app", "a", "--data", "d", "--click", "w/b@-1"}, "--click needs WINDOW/PATH@SECONDS"},
        {{"--app", "a", "--data", "d", "--click", "@1"}, "--click needs WINDOW/PATH@SECONDS"},
    };
    for (const auto& [args, message] : cases) {
        ParsedOptions p = ParseOptions(args);
        EXPECT_NE(p.error.find(message), std::string::npos) << "got: " << p.error;
    }
}

} // namespace
} // namespace kx::kxshell
