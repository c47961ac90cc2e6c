/*
 * Checks the log writer from both ends: records go in through the engine's Debug calls or
 * QLog::Assert, and come out in a text file or through the screen callback. The fixture gives each
 * test a fresh engine and a temporary data directory, then adds the QLog component to a new
 * object. The file tests follow one order: log, shut the engine down, then read the file and count
 * or compare lines.
 */
#include "src/services/QLog.h"

#include "LogTestSupport.h"
#include "platform/engine/Application.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

#include <gtest/gtest.h>

#include <regex>
#include <thread>

namespace kx {
namespace {

namespace fs = std::filesystem;
using engine::Debug;
using engine::LogType;
using testing::CountOccurrences;

class QLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Engine::Reset();
        // The data path has to be set before QLog is added, because LogText looks for the Log
        // folder under this directory.
        engine::Application::SetPersistentDataPath(dir.path().string());
        Debug::SetConsoleEcho(false);
        qlog = engine::GameObject::Create("Log")->AddComponent<QLog>();
    }
    void TearDown() override { engine::Engine::Reset(); }

    std::string LogText() const {
        // Takes the first directory entry whatever its name, so it relies on the folder holding
        // one log file. With an empty folder the iterator would be at its end and must not be
        // dereferenced.
        fs::directory_iterator it(dir.path() / "Log");
        return testing::ReadFile(it->path());
    }

    // Timestamps are the writer's local time; "T" stands for them.
    static std::string WithoutTimestamps(const std::string& text) {
        static const std::regex stamp(R"(\d\d/\d\d/\d{4} \d\d:\d\d:\d\d \t )");
        return std::regex_replace(text, stamp, "T \t ");
    }

    testing::TempDir dir;
    QLog* qlog = nullptr;
};

TEST_F(QLogTest, MessagesFromMainAndWorkerThreadsAppearOnceAndNothingAfterQuit) {
    Debug::Log("from main");
    // Joining here guarantees that the worker has made its call before the shutdown begins.
    std::thread([] { Debug::LogWarning("from worker"); }).join();
    engine::Engine::Instance().Shutdown();
    Debug::Log("after quit");

    std::string text = LogText();
    EXPECT_EQ(CountOccurrences(text, "from main\n"), 1u);
    EXPECT_EQ(CountOccurrences(text, "from worker\n"), 1u);
    EXPECT_EQ(CountOccurrences(text, "after quit"), 0u);
}

// A manager that, like the game manager, logs at quit and at its destruction, both after the log.
class LastWords : public engine::Behaviour {
protected:
    void OnApplicationQuit() override { Debug::Log("last quit notice"); }
    void OnDestroy() override {
        Debug::Log("destroyed last");
        // The join keeps OnDestroy from returning until the worker has logged, so its record
        // belongs to the destruction phase.
        std::thread([] { Debug::LogWarning("worker at destruction"); }).join();
    }
};

TEST_F(QLogTest, QuitAndDestructionLinesOfLaterManagersReachTheFile) {
    engine::GameObject::Create("Manager")->AddComponent<LastWords>();
    engine::Engine::Instance().Shutdown();
    Debug::Log("after shutdown");

    std::string text = LogText();
    EXPECT_EQ(CountOccurrences(text, "last quit notice\n"), 1u);
    EXPECT_EQ(CountOccurrences(text, "destroyed last\n"), 1u);
    EXPECT_EQ(CountOccurrences(text, "worker at destruction\n"), 1u);
    EXPECT_EQ(CountOccurrences(text, "after shutdown"), 0u);
}

TEST_F(QLogTest, ErrorsAndExceptionsAreFramedOtherTypesAreOneLine) {
    for (LogType type : {LogType::Log, LogType::Warning, LogType::Assert, LogType::Error, LogType::Exception})
        Debug::LogMessage(type, std::string("msg-") + engine::ToString(type), "trace");
    engine::Engine::Instance().Shutdown();

    const std::string bar(117, '_');
    // A framed record is the bar, the stamped message, an empty line, the stack trace and the bar
    // again.
    std::string framedError = bar + "\nT \t msg-Error\n\ntrace\n" + bar + "\n";
    std::string framedException = bar + "\nT \t msg-Exception\n\ntrace\n" + bar + "\n";
    // Comparing the whole text also proves the order and that the one-line types drop the trace
    // they were given.
    EXPECT_EQ(WithoutTimestamps(LogText()),
              "T \t msg-Log\nT \t msg-Warning\nT \t msg-Assert\n" + framedError + framedException);
}

TEST_F(QLogTest, AssertLogsAnErrorOnlyWhenTheConditionFails) {
    QLog::Assert(true, "holds");
    QLog::Assert(false, "broken");
    engine::Engine::Instance().Shutdown();
    std::string text = LogText();
    EXPECT_EQ(text.find("holds"), std::string::npos);
    // The empty line after the message occurs only in framed records, so this match shows that the
    // failure was logged as an error.
    EXPECT_EQ(CountOccurrences(text, " \t broken\n\n"), 1u);
}

TEST_F(QLogTest, ScreenOutputGetsMainThreadRecordsFromItsLevelUp) {
    std::vector<std::string> shown;
    qlog->uiOutputLogLevel = QLog::LogLevel::ERROR;
    qlog->onGUICallback = [&](const QLog::LogData& d) { shown.push_back(d.Log); };
    Debug::LogWarning("quiet");
    Debug::LogError("loud");
    // No frame runs before this check, so the callback must have been called by the time LogError
    // returned.
    EXPECT_EQ(shown, std::vector<std::string>{"loud"});
}

} // namespace
} // namespace kx
