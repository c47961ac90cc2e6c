/*
 * Checks the wrapper that runs a callback, logs whatever it throws and reports success as a bool.
 * A table of cases covers typed, standard and non-standard exceptions at different log levels,
 * each with the exact text expected. A LogCapture made for each case collects the entries, so a
 * message from one case cannot count for another.
 */
#include "platform/engine/RunLogged.h"

#include "platform/engine/Exceptions.h"
#include "platform/engine/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace kx::engine {
namespace {

// One row of the table: what is thrown, how RunLogged is called, and the exact line it must log.
struct Case {
    const char* name;
    LogType level;
    // May be given as several pieces, which are joined in order.
    LogText prefix;
    // Used when the thrown value is not a std::exception. It then replaces the whole line, prefix
    // included; if left empty, the prefix is followed by "unknown exception".
    LogText unknownMessage;
    std::function<void()> body;
    const char* expected;
};

TEST(RunLogged, WhatEscapesIsLoggedOnceAtTheCallersLevelWithItsPrefix) {
    // The type name is part of the text only at Exception level: runtime_error("x") gives
    // "runtime_error: x" there, while the Error and Log rows show the message alone.
    const Case cases[] = {
        {"engine wall, std",
         LogType::Exception,
         {},
         {},
         [] { throw std::logic_error("update failed"); },
         "logic_error: update failed"},
        {"engine wall, typed",
         LogType::Exception,
         {},
         {},
         [] { throw FormatException("bad text"); },
         "FormatException: bad text"},
        {"engine wall, not std", LogType::Exception, {}, {}, [] { throw 42; }, "unknown exception"},
        {"prefix at exception level",
         LogType::Exception,
         "Observer: ",
         {},
         [] { throw std::runtime_error("x"); },
         "Observer: runtime_error: x"},
        {"pieces",
         LogType::Error,
         {"Event::processOutEvents: event=", "onLogin", "\n"},
         {},
         [] { throw ArgumentException("Parameter count mismatch."); },
         "Event::processOutEvents: event=onLogin\nParameter count mismatch."},
        {"not std, own message",
         LogType::Error,
         {"[Kelp] ", "timer callback", " failed: "},
         {"[Kelp] ", "timer callback", " failed"},
         [] { throw std::string("not an exception"); },
         "[Kelp] timer callback failed"},
        {"not std, default text", LogType::Warning, "w: ", {}, [] { throw 1.5; }, "w: unknown exception"},
        {"log level",
         LogType::Log,
         "ParseZipStream 解压失败",
         {},
         [] { throw std::runtime_error("Not a zip archive"); },
         "ParseZipStream 解压失败Not a zip archive"},
    };
    for (const Case& c : cases) {
        // Names the failing row, as all rows share the same checks.
        SCOPED_TRACE(c.name);
        LogCapture log;
        int runs = 0;
        // runs is raised before the body throws, so it counts attempts; false means that something
        // escaped the callback.
        EXPECT_FALSE(RunLogged(
            c.level, c.prefix, [&] { ++runs, c.body(); }, c.unknownMessage));
        EXPECT_EQ(runs, 1);
        auto entries = log.entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].text, c.expected);
        EXPECT_EQ(entries[0].type, c.level);
        // Error-like levels carry the stack of the wall, as Debug::LogError does; the others none.
        const bool traced = c.level != LogType::Log && c.level != LogType::Warning;
        EXPECT_EQ(!entries[0].stackTrace.empty(), traced) << entries[0].stackTrace;
    }
}

TEST(RunLogged, ACallbackThatReturnsLogsNothingAndTheEngineWallReadsAsLogException) {
    LogCapture log;
    int runs = 0;
    EXPECT_TRUE(RunLogged(LogType::Error, "never: ", [&] { ++runs; }));
    // The short form takes no level or prefix; the failing call below shows that it logs at
    // Exception level.
    EXPECT_TRUE(RunLogged([&] { ++runs; }));
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(log.entries().empty());

    // The short form words a failure exactly as Debug::LogException does.
    const std::runtime_error failure("hook failed");
    Debug::LogException(failure);
    // Throws a copy of the same exception, so both entries describe one failure and their texts
    // can be compared directly.
    EXPECT_FALSE(RunLogged([&] { throw failure; }));
    auto texts = log.texts(LogType::Exception);
    ASSERT_EQ(texts.size(), 2u);
    // Index 0 comes from LogException and index 1 from RunLogged.
    EXPECT_EQ(texts[1], texts[0]);
}

} // namespace
} // namespace kx::engine
