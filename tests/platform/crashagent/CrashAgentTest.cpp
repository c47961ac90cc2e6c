/*
 * Checks which log messages the crash agent turns into reports and where those reports end up.
 * Messages go in through the engine's ordinary logging calls; the tests then look at the list in
 * memory, the captured log or the report file. The agent's state is static, so the fixture resets
 * it before and after each test. Reporting needs both an application id and an enabled handler,
 * which is why nearly every test begins by setting them.
 */
#include "platform/crashagent/CrashAgent.h"

#include "platform/engine/AtomicFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/LogCapture.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace kx::crashagent {
namespace {

namespace fs = std::filesystem;
using engine::Debug;

class CrashAgentTest : public ::testing::Test {
protected:
    void SetUp() override { CrashAgent::Reset(); }
    void TearDown() override {
        CrashAgent::Reset();
        fs::remove_all(dir);
    }
    // Joins name and reason as "name|reason", so one comparison covers the number, order and text
    // of the reports.
    std::vector<std::string> ReportNames() const {
        std::vector<std::string> names;
        for (const Report& r : CrashAgent::Reports())
            names.push_back(r.name + "|" + r.reason);
        return names;
    }

    engine::LogCapture log;
    fs::path dir = kx::test::MakeTempDir("kx_crashagent");
};

// Without configuration the threshold is LogError, so the plain message and the first warning
// leave no report. Lowering it applies to later messages only, hence the second warning.
TEST_F(CrashAgentTest, ReportsMessagesFromTheConfiguredSeverityUpOnly) {
    CrashAgent::InitWithAppId("app-1");
    CrashAgent::EnableExceptionHandler();
    Debug::Log("plain");
    Debug::LogWarning("careful");
    Debug::LogError("broken");
    Debug::LogException(std::runtime_error("bad thing"));
    EXPECT_EQ(ReportNames(),
              (std::vector<std::string>{"LogError|broken", "runtime_error|runtime_error: bad thing"}));

    CrashAgent::ConfigAutoReportLogLevel(LogSeverity::LogWarning);
    Debug::LogWarning("careful");
    EXPECT_EQ(CrashAgent::Reports().back().name, "LogWarning");
    EXPECT_EQ(CrashAgent::Reports().back().severity, LogSeverity::LogWarning);
}

// Each condition is tested with the others met: first a handler without an id, then both but a
// line carrying the agent's marker, then an id without a handler.
TEST_F(CrashAgentTest, NothingIsReportedWithoutAnIdOrAHandlerOrForItsOwnLines) {
    CrashAgent::EnableExceptionHandler();
    EXPECT_FALSE(CrashAgent::InitWithAppId(""));
    EXPECT_TRUE(log.Contains(std::string(CrashAgent::kLogMarker) +
                                 " no application id is set; crash reports stay off",
                             engine::LogType::Warning));
    Debug::LogError("no id yet");
    EXPECT_EQ(CrashAgent::reportCount(), 0u);

    EXPECT_TRUE(CrashAgent::InitWithAppId("app-1"));
    EXPECT_EQ(CrashAgent::appId(), "app-1");
    // Skipping marked lines keeps the agent from reporting its own log output.
    Debug::LogError(std::string(CrashAgent::kLogMarker) + " its own line");
    EXPECT_EQ(CrashAgent::reportCount(), 0u);

    CrashAgent::DisableExceptionHandler();
    EXPECT_FALSE(CrashAgent::exceptionHandlerEnabled());
    Debug::LogError("handler off");
    EXPECT_EQ(CrashAgent::reportCount(), 0u);
}

TEST_F(CrashAgentTest, DebugModeLogsWhatTheAgentDoesWithItsMarker) {
    CrashAgent::ConfigDebugMode(true);
    CrashAgent::InitWithAppId("app-1");
    CrashAgent::EnableExceptionHandler();
    Debug::LogError("broken");
    EXPECT_TRUE(log.Contains(std::string(CrashAgent::kLogMarker) + " reported LogError"));
    EXPECT_EQ(CrashAgent::reportCount(), 1u); // its own lines are not reported
}

TEST_F(CrashAgentTest, ReportsFromOtherThreadsAreKeptAndWrittenToTheReportFile) {
    CrashAgent::InitWithAppId("app-1");
    CrashAgent::SetReportDirectory(dir.string());
    CrashAgent::EnableExceptionHandler();
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([] {
            for (int i = 0; i < 40; ++i)
                Debug::LogError("worker failed");
        });
    // All threads must finish before the counts are read, or reports could still be arriving.
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(CrashAgent::reportCount(), CrashAgent::kMaxReports); // the newest are kept
    auto text = engine::ReadWholeFile(dir / "crashreports.txt");
    ASSERT_TRUE(text);
    std::size_t count = 0;
    for (std::size_t at = text->find("[LogError] LogError: worker failed"); at != std::string::npos;
         at = text->find("[LogError] LogError: worker failed", at + 1))
        ++count;
    // 4 threads times 40 messages. The file keeps every report, while the list in memory stops at
    // kMaxReports.
    EXPECT_EQ(count, 160u);
}

// The exception escapes a thread, which terminates the process. That happens in the child process
// of the death test, so its report list is lost and the parent can check only the file.
TEST_F(CrashAgentTest, AnUncaughtExceptionIsWrittenBeforeTheProcessEnds) {
    const std::string reports = dir.string();
    EXPECT_DEATH(
        {
            CrashAgent::InitWithAppId("app-1");
            CrashAgent::SetReportDirectory(reports);
            CrashAgent::EnableExceptionHandler();
            std::thread([] { throw std::logic_error("worker blew up"); }).join();
        },
        "");
    auto text = engine::ReadWholeFile(dir / "crashreports.txt");
    ASSERT_TRUE(text);
    // The type name has its std:: prefix here, unlike the logged runtime_error in the first test.
    EXPECT_NE(text->find("[LogException] std::logic_error: worker blew up"), std::string::npos) << *text;
}

} // namespace
} // namespace kx::crashagent
