#include "tools/kxshell/Commands.h"

#include "platform/engine/Engine.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

namespace kx::kxshell {
namespace {

// Lines come in pieces through a pipe; each complete one runs once, and the end of input stops
// the reading without blocking the frame loop.
TEST(CommandsTest, RunsEachCompleteLineOnceAndStopsAtTheEndOfInput) {
    engine::Engine::Reset();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    Commands commands(fds[0]);
    std::vector<std::string> notes;
    const auto note = [&](const std::string& text) { notes.push_back(text); };

    commands.Run(note); // nothing written yet: returns at once
    EXPECT_TRUE(notes.empty());
    const std::string first = "click 更新提示界面/Btn_Sure\r\n  \nju";
    ASSERT_EQ(write(fds[1], first.data(), first.size()), static_cast<ssize_t>(first.size()));
    commands.Run(note);
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(notes[0], "kxshell: cannot click 更新提示界面/Btn_Sure");

    const std::string rest = "mp\n";
    ASSERT_EQ(write(fds[1], rest.data(), rest.size()), static_cast<ssize_t>(rest.size()));
    close(fds[1]);
    commands.Run(note);
    commands.Run(note);
    ASSERT_EQ(notes.size(), 2u);
    EXPECT_EQ(notes[1], "kxshell: unknown command \"jump\" (known: click PATH)");
    close(fds[0]);
}

} // namespace
} // namespace kx::kxshell
