/*
 * Checks how the shell's command line reads its picture options and how numbered picture names are
 * formed. Two tests go through ParseOptions, one with good values and one with a table of bad
 * ones, and the last calls NumberedShot by itself. No picture is drawn or written here.
 */
#include "tools/kxshell/Screenshots.h"
#include "tools/kxshell/Options.h"

#include <gtest/gtest.h>

namespace kx::kxshell {
namespace {

TEST(Screenshots, PictureOptionsAreRead) {
    // The two times are given as 2.5 and then 0: the list must keep command-line order, and 0 is a
    // valid time.
    ParsedOptions p = ParseOptions({"--app", "a", "--data", "d", "--screen", "720x1280", "--screenshot",
                                    "s.png", "--screenshot-at", "2.5", "--screenshot-at", "0", "--record",
                                    "r", "--record-fps", "30"});
    ASSERT_EQ(p.error, "");
    ASSERT_TRUE(p.options.screen);
    EXPECT_EQ(p.options.screen->width, 720);
    EXPECT_EQ(p.options.screen->height, 1280);
    EXPECT_EQ(p.options.screenshot, "s.png");
    EXPECT_EQ(p.options.screenshotAt, (std::vector<double>{2.5, 0}));
    EXPECT_EQ(p.options.recordDir, "r");
    EXPECT_EQ(p.options.recordFps, 30);
}

TEST(Screenshots, BadPictureOptionsAreRefusedWithAReason) {
    const struct {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--screen", "720"}, "--screen needs WIDTHxHEIGHT in pixels (1 to 16384 each), not '720'"},
        {{"--screen", "0x10"}, "--screen needs WIDTHxHEIGHT"},
        {{"--screen", "10x20x"}, "--screen needs WIDTHxHEIGHT"},
        {{"--screen", "99999x10"}, "--screen needs WIDTHxHEIGHT"},
        {{"--screenshot-at", "-1"}, "--screenshot-at needs a number of seconds >= 0"},
        {{"--record-fps", "0", "--record", "r"}, "--record-fps needs a whole number > 0"},
        {{"--record-fps", "5"}, "--record-fps needs --record DIR"},
        {{"--screenshot"}, "option --screenshot needs a value"},
    };
    for (const auto& c : cases) {
        // The extra arguments follow a valid --app and --data pair, so they alone cause the error.
        std::vector<std::string> args{"--app", "a", "--data", "d"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ParsedOptions p = ParseOptions(args);
        // A part of the message is enough, so a row may hold just its opening words.
        EXPECT_NE(p.error.find(c.error), std::string::npos) << c.args[0] << ": " << p.error;
    }
}

TEST(Screenshots, NumberedFramesSitBesideTheLastFrame) {
    EXPECT_EQ(NumberedShot("out/login.png", 2), "out/login-2.png");
    EXPECT_EQ(NumberedShot("shot", 1), "shot-1.png");
}

} // namespace
} // namespace kx::kxshell
