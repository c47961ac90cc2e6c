#include "tools/kxshell/Options.h"

#include <gtest/gtest.h>

namespace kx::kxshell {
namespace {

TEST(Options, AFullCommandLineIsRead) {
    ParsedOptions p = ParseOptions(
        {"--app", "a", "--data", "d", "--platform", "iphoneplayer", "--frames", "12", "--fps", "0"});
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.options.appDir, "a");
    EXPECT_EQ(p.options.dataDir, "d");
    EXPECT_EQ(p.options.platform, engine::RuntimePlatform::IPhonePlayer);
    EXPECT_EQ(p.options.frames, 12);
    EXPECT_EQ(p.options.fps, 0);
    EXPECT_FALSE(p.options.seconds);
    EXPECT_EQ(ParseOptions({"--app", "a", "--data", "d", "--seconds", "1.5"}).options.seconds, 1.5);
}

TEST(Options, HelpNeedsNothingElseAndDocumentsEveryOption) {
    ParsedOptions p = ParseOptions({"--help"});
    EXPECT_EQ(p.error, "");
    EXPECT_TRUE(p.options.help);
    for (const char* option : {"--app", "--data", "--platform", "--seconds", "--frames", "--fps", "--help"})
        EXPECT_NE(UsageText().find(option), std::string::npos) << option;
}

TEST(Options, BadCommandLinesAreRefusedWithAReason) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, "missing --app DIR"},
        {{"--app", "a"}, "missing --data DIR"},
        {{"--app", "a", "--data"}, "option --data needs a value"},
        {{"--app", "a", "--data", "d", "--bogus"}, "unknown option '--bogus'"},
        {{"--app", "a", "--data", "d", "--platform", "Amiga"}, "unknown platform 'Amiga'"},
        {{"--app", "a", "--data", "d", "--seconds", "0"}, "--seconds needs a number of seconds > 0"},
        {{"--app", "a", "--data", "d", "--seconds", "x"}, "--seconds needs"},
        {{"--app", "a", "--data", "d", "--frames", "2.5"}, "--frames needs a whole number > 0"},
        {{"--app", "a", "--data", "d", "--fps", "-1"}, "--fps needs a whole number >= 0"},
        {{"--app", "a", "--data", "d", "--seconds", "1", "--frames", "3"}, "cannot be used together"},
    };
    for (const auto& [args, message] : cases) {
        ParsedOptions p = ParseOptions(args);
        EXPECT_NE(p.error.find(message), std::string::npos) << "got: " << p.error;
    }
}

} // namespace
} // namespace kx::kxshell
