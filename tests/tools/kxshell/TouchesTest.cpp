/*
 * Checks that the screen size and scripted touches are read from the command line, and that a
 * TouchFeed passes touches to the engine when they are due. The first test uses just ParseOptions
 * and UsageText. The second polls a feed with rising times and watches the engine's touch serial
 * and last position; that state is shared, so it resets the engine before and after and counts
 * from the serial it finds.
 */
#include "tools/kxshell/Touches.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "tools/kxshell/Options.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kx::kxshell {
namespace {

TEST(Touches, TheScreenAndScriptedTouchesAreReadFromTheCommandLine) {
    // The second touch is earlier than the first and lies off the screen at y -3: parsing keeps
    // the order given and accepts such a position.
    ParsedOptions p = ParseOptions({"--app", "a", "--data", "d", "--screen", "2520x1080", "--touch",
                                    "540,960@12.5", "--touch", "0.5,-3@0"});
    ASSERT_EQ(p.error, "");
    ASSERT_TRUE(p.options.screen);
    EXPECT_EQ(p.options.screen->width, 2520);
    EXPECT_EQ(p.options.screen->height, 1080);
    ASSERT_EQ(p.options.touches.size(), 2u);
    EXPECT_FLOAT_EQ(p.options.touches[0].x, 540);
    EXPECT_DOUBLE_EQ(p.options.touches[0].seconds, 12.5);
    EXPECT_FLOAT_EQ(p.options.touches[1].y, -3);
    for (const char* word : {"--screen", "--touch"})
        EXPECT_NE(UsageText().find(word), std::string::npos) << word;

    const std::pair<std::vector<std::string>, std::string> bad[] = {
        {{"--screen", "1080"}, "--screen needs WIDTHxHEIGHT"},
        {{"--screen", "0x10"}, "--screen needs WIDTHxHEIGHT"},
        {{"--screen", "10x99999"}, "--screen needs WIDTHxHEIGHT"},
        {{"--touch", "1,2"}, "--touch needs X,Y@SECONDS"},
        {{"--touch", "1@2,3"}, "--touch needs X,Y@SECONDS"},
        {{"--touch", "1,2@-1"}, "--touch needs X,Y@SECONDS"},
        {{"--touch", "x,2@1"}, "--touch needs X,Y@SECONDS"},
        {{"--touch"}, "option --touch needs a value"},
    };
    for (const auto& [extra, message] : bad) {
        std::vector<std::string> args{"--app", "a", "--data", "d"};
        args.insert(args.end(), extra.begin(), extra.end());
        // The last argument of a row is the one at fault, so it identifies the row when a check
        // fails.
        EXPECT_NE(ParseOptions(args).error.find(message), std::string::npos) << extra.back();
    }
}

TEST(Touches, ScriptedTouchesReachTheEngineOnceTheirTimeHasCome) {
    engine::Engine::Reset();
    std::ostringstream out;
    Display display(out, Display::Mode::Plain, false, "test");
    // The later touch is listed first, which shows that the feed goes by time and not by place in
    // the list.
    TouchFeed feed({{10, 20, 2.0}, {30, 40, 1.0}}, false);
    const uint64_t before = engine::Input::touchSerial();
    feed.Poll(0.5, display);
    EXPECT_EQ(engine::Input::touchSerial(), before);
    // A touch is due as soon as the polled time equals its own: the one set for 1.0 goes out now
    // and the one for 2.0 waits.
    feed.Poll(1.0, display);
    EXPECT_EQ(engine::Input::touchSerial(), before + 1);
    EXPECT_FLOAT_EQ(engine::Input::lastTouchPosition().x, 30) << "in time order";
    // A poll that comes late still delivers: the touch set for 2.0 is sent at 5.
    feed.Poll(5, display);
    EXPECT_EQ(engine::Input::touchSerial(), before + 2);
    feed.Poll(6, display);
    EXPECT_EQ(engine::Input::touchSerial(), before + 2) << "each once";
    EXPECT_NE(out.str().find("kxshell: touch at 10,20 (--touch)"), std::string::npos) << out.str();
    engine::Engine::Reset();
}

} // namespace
} // namespace kx::kxshell
