/*
 * Checks how log messages become crash reports, first as plain text work and then through the
 * native core. The table tests call the parser and the stack cleaner directly. The fixture tests
 * touch SDKCenter first, then log or report, and at the end read back the JSON lines the core left
 * in the test's own directory. In the two death tests a child process dies of an uncaught
 * exception and the parent reads the child's file, which works because both use the same
 * directory.
 */
#include "src/sdk/BugReport.h"
#include "tests/src/sdk/SdkTestSupport.h"

#include "platform/engine/Exceptions.h"

#include "platform/crashagent/CrashAgent.h"
#include "platform/engine/Debug.h"
#include "platform/framework/LuaManager.h"
#include "platform/lua/Lua.h"

#include <rapidjson/document.h>

#include <thread>

namespace kx {
namespace {

using sdktest::SdkFixture;
namespace fs = std::filesystem;
using engine::Debug;

// The part of a report line that the tests compare. Sent() fills it by position, so the member
// order must stay name, reason, callStack, category, terminate.
struct Report {
    std::string name, reason, callStack;
    int category = 0;
    bool terminate = true;
};

class BugReportTest : public SdkFixture {
protected:
    // Reads the report file afresh on each call, so the result holds what was written up to that
    // moment, in the file's line order.
    std::vector<Report> Sent() const {
        std::vector<Report> out;
        for (const std::string& line : Reports()) {
            rapidjson::Document doc;
            doc.Parse(line.c_str());
            // Text that does not parse to a JSON object is skipped. An object must carry all five
            // members with the expected types, because rapidjson asserts on a missing member or a
            // wrong type.
            if (!doc.IsObject()) continue;
            out.push_back({doc["name"].GetString(), doc["reason"].GetString(), doc["callStack"].GetString(),
                           doc["category"].GetInt(), doc["terminate"].GetBool()});
        }
        return out;
    }
};

// An exception-level message splits at its first colon, but only if the part before it looks like
// an exception type. An error-level message needs the exact prefix "Unhandled Exception: " (two
// spaces already defeat it), and its type keeps only the last dotted part: "System.IO.IOException"
// gives "IOException", while ".Hidden" stays whole as its dot comes first. A warning is not parsed
// even with the prefix.
TEST(BugReportParse, MessagesTable) {
    // For errors the text ends at " at " and the rest joins the stack: "disk full at
    // Game.Save.Write () [0x00000] in ..." gives the text "disk full" and the frame
    // "Game.Save.Write ()". A Lua text that holds both " at " and "stack traceback:" adds to the
    // stack twice, once from each mark, while its text runs up to the traceback.
    struct Case {
        LogSeverity level;
        const char* message;
        const char* type;   // null: none
        const char* text;   // null: none
        const char* stack;  // the stack text after parsing, which started as "S"
    } cases[] = {
        {LogSeverity::LogException, "NullReferenceException: Object reference not set", "NullReferenceException",
         "Object reference not set", "S"},
        {LogSeverity::LogException, "LuaException: a.lua:3: boom\nstack traceback:\n\t[C]: in ?", "LuaException",
         "a.lua:3: boom\nstack traceback:\n\t[C]: in ?", "S"},
        {LogSeverity::LogException, "no exception word: here", nullptr, nullptr, "S"},
        {LogSeverity::LogException, ":Exception at the start", nullptr, nullptr, "S"},
        {LogSeverity::LogError,
         "Unhandled Exception: System.IO.IOException: disk full at Game.Save.Write () [0x00000] in <filename unknown>:0 ",
         "IOException", "disk full", "S\nGame.Save.Write ()"},
        {LogSeverity::LogError, "Unhandled Exception: .Hidden: at the start", ".Hidden", "at the start", "S"},
        {LogSeverity::LogError, "Unhandled Exception: X: text only", "X", "text only", "S"},
        {LogSeverity::LogError,
         "Unhandled Exception: LuaException: Main.lua:5: bad stack traceback: [C]: in ? [string \"x\"]:1: in main",
         "LuaException", "Main.lua:5: bad ", "S\n[C]: in ? \n[string \"x\"]:1: in main"},
        {LogSeverity::LogError,
         "Unhandled Exception: LuaException: Main.lua:5: x at y stack traceback: [C]: in ?",
         "LuaException", "Main.lua:5: x at y ", "S\ny stack traceback: [C]: in ?\n[C]: in ?"},
        {LogSeverity::LogError, "Unhandled  Exception:Foo: bar", nullptr, nullptr, "S"},
        {LogSeverity::LogError, "plain error", nullptr, nullptr, "S"},
        {LogSeverity::LogWarning, "Unhandled Exception: X: y", nullptr, nullptr, "S"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Each case starts with the stack "S", so frames taken out of the message show up as extra
        // lines after it.
        BugReport::Parsed parsed = BugReport::ParseMessage(c.level, c.message, "S");
        // A null in the table becomes nullopt, which keeps "no type found" apart from an empty
        // type.
        EXPECT_EQ(parsed.errorType, c.type ? std::optional<std::string>(c.type) : std::nullopt);
        EXPECT_EQ(parsed.errorText, c.text ? std::optional<std::string>(c.text) : std::nullopt);
        EXPECT_EQ(parsed.stackTrace, c.stack);
    }
}

// Lines are trimmed, blank ones vanish and each one kept ends in a newline. Colons turn into dots,
// except in a source path that contains "/Assets/": there the part before "/Assets/" is cut and
// the colon before the line number stays, so "/build/Assets/Scripts/Hero.cs:12" becomes
// "/Assets/Scripts/Hero.cs:12". In the third case the collection, ShimEnumerator, crashagent and
// constructor frames drop out and only "kept" is left.
TEST(BugReportParse, CleaningTable) {
    struct Case {
        const char* in;
        const char* out;
    } cases[] = {
        {"", ""},
        {"  \n\t\n", ""},
        {"  Game.Main:Run () \n", "Game.Main.Run ()\n"},
        {"System.Collections.Generic.List`1:Add ()\nShimEnumerator:Next ()\nkx::crashagent::OnTerminate()\n"
         "Game.Hero..ctor ()\nkept",
         "kept\n"},
        {"Game.Hero:Hit () (at Assets/Scripts/Hero.cs:12)", "Game.Hero.Hit () (at Assets/Scripts/Hero.cs.12)\n"},
        {"Game.Hero:Hit () (at /build/Assets/Scripts/Hero.cs:12)",
         "Game.Hero.Hit () (at /Assets/Scripts/Hero.cs:12)\n"},
        {"kx::Hero::Hit(int) (at /src/kx/Hero.cpp:40)", "kx..Hero..Hit(int) (at /src/kx/Hero.cpp.40)\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(BugReport::CleanStackTrace(c.in), c.out) << c.in;
}

TEST_F(BugReportTest, ScriptErrorsFromTheLuaHostAreReportedWithTheirTraceback) {
    SDKCenter::GetInstance();
    lua::LuaState lua;
    auto result = lua.DoString("local function inner() error('the hero is gone') end\ninner()", "=Battle.lua");
    ASSERT_FALSE(result.ok);
    framework::LuaManager::LogException(result.error);
    const std::vector<Report> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "LuaException");
    // rfind with position 0 is a prefix test, so the text may go on after the message.
    EXPECT_EQ(sent[0].reason.rfind("Battle.lua:1: the hero is gone", 0), 0u) << sent[0].reason;
    EXPECT_EQ(sent[0].category, 4);
    EXPECT_FALSE(sent[0].terminate);
    // A line break and no colon show that the stack went through the cleaning.
    EXPECT_NE(sent[0].callStack.find('\n'), std::string::npos);
    EXPECT_EQ(sent[0].callStack.find(':'), std::string::npos) << "colons turn into dots";
}

// Six lines are logged and three become reports: the exception, the plain error and the worker's
// error. The warning is left out although it has the "Unhandled Exception" form, and so is the log
// line that looks like an exception.
TEST_F(BugReportTest, LoggedCxxExceptionsAndErrorsAreReportedWarningsAndAgentLinesAreNot) {
    SDKCenter::GetInstance();
    Debug::LogException(InvalidOperationException("the door is locked"));
    Debug::LogError("plain error line");
    Debug::LogWarning("Unhandled Exception: X: only a warning");
    Debug::Log("NullReferenceException: just a log line");
    // The marker alone keeps this line out, since a plain error of the same severity is reported.
    Debug::LogError(std::string(crashagent::CrashAgent::kLogMarker) + " the agent's own line");
    // The join lets the worker finish logging before the file is read.
    std::thread([] { Debug::LogError("error on a worker"); }).join();
    const std::vector<Report> sent = Sent();
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].name, "InvalidOperationException");
    EXPECT_EQ(sent[0].reason, "the door is locked");
    // The message names no exception type, so the report goes out under this fixed name.
    EXPECT_EQ(sent[1].name, "KxShellLogError");
    EXPECT_EQ(sent[1].reason, "plain error line");
    EXPECT_EQ(sent[2].reason, "error on a worker");
    EXPECT_FALSE(sent[1].callStack.empty()) << "an error carries the stack of the logging call";
}

TEST_F(BugReportTest, ReportsWithoutANameAreNotSentAndAnEmptyStackReadsEmpty) {
    BugReport& b = *SDKCenter::GetInstance()->GetBugReport();
    // The empty name alone stops the report, although reason and stack are filled.
    b.ReportException(true, "", "reason", "stack");
    EXPECT_TRUE(Sent().empty());
    // An empty reason does not stop a report. The stack "a:b" is cleaned on the way and arrives as
    // "a.b" with a newline.
    b.HandleException(LogSeverity::LogAssert, "Named", "", "a:b", false);
    ASSERT_EQ(Sent().size(), 1u);
    EXPECT_EQ(Sent()[0].name, "Named");
    EXPECT_EQ(Sent()[0].reason, "");
    EXPECT_EQ(Sent()[0].callStack, "a.b\n");
}

TEST_F(BugReportTest, UserFactsReachTheCore) {
    BugReport& b = *SDKCenter::GetInstance()->GetBugReport();
    b.Prepare();
    b.SetUserIdentifier("u-77");
    b.SetUserValue("server", "s2");
    b.SetTag(5);
    b.ReportExceptionWithCategory(3, "N", "R", "C", "E", true);
    ASSERT_EQ(Reports().size(), 1u);
    // The raw line is searched because Sent() drops extraInfo, userId, tag and userValues. The
    // match also fixes the order of the fields, and the stack "C" arrives without the newline that
    // cleaning would add.
    EXPECT_NE(Reports()[0].find(R"("category":3,"name":"N","reason":"R","callStack":"C","extraInfo":"E","terminate":true,"userId":"u-77","tag":5,"userValues":{"server":"s2"})"),
              std::string::npos)
        << Reports()[0];
}

// Kept out of line so that the function has a frame of its own, whose name the death test looks
// for.
[[gnu::noinline]] void ThrowBaseFromWorker() {
    throw std::exception();
}
[[gnu::noinline]] void ThrowDerivedFromWorker() {
    throw std::runtime_error("derived");
}

using BugReportDeathTest = BugReportTest;

TEST_F(BugReportDeathTest, AnExceptionOfExactlyTheBaseTypeEndingAThreadIsReportedWithItsFrames) {
    // This style runs the test binary again for the child, so SetUp runs there too. The
    // environment variable set by the parent leads the child to the parent's directory, and only
    // the parent clears it.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // An exception that leaves a thread's function ends the whole process through std::terminate.
    // The empty pattern accepts whatever the child prints.
    EXPECT_DEATH(
        {
            SDKCenter::GetInstance();
            std::thread(&ThrowBaseFromWorker).join();
        },
        "");
    // The child shares no memory with the parent, so the file is the only way its report can get
    // here.
    const std::vector<Report> sent = Sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "std::exception");
    EXPECT_EQ(sent[0].reason, "std::exception");
    // The thrower is the first frame, with its file and line from the debug information.
    EXPECT_EQ(sent[0].callStack.rfind("kx..(anonymous namespace)..ThrowBaseFromWorker()", 0), 0u) << sent[0].callStack;
    // The name ends in a dot because cleaning replaced the colon before the line number.
    EXPECT_NE(sent[0].callStack.find("BugReportTest.cpp."), std::string::npos) << sent[0].callStack;
}

// std::runtime_error derives from std::exception, and that is enough to keep this path from
// sending a report.
TEST_F(BugReportDeathTest, ADerivedExceptionIsLeftToTheCrashAgent) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(
        {
            SDKCenter::GetInstance();
            std::thread(&ThrowDerivedFromWorker).join();
        },
        "");
    // Lines() gives an empty list for a file that cannot be opened, so this holds even if no
    // report file was ever made.
    EXPECT_TRUE(Sent().empty());
}

} // namespace
} // namespace kx
