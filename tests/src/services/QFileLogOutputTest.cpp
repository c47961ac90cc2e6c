#include "src/services/QFileLogOutput.h"

#include "LogTestSupport.h"
#include "platform/engine/LogCapture.h"
#include "tests/support/Wait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <set>
#include <sys/resource.h>
#include <thread>
#include <vector>

namespace kx {
namespace {

namespace fs = std::filesystem;
using qlog::LogData;
using qlog::LogLevel;
using testing::LocalTime;
using testing::ReadFile;

QFileLogOutput::LocalClock At(std::tm t) {
    return [t] { return t; };
}

const std::tm kAfternoon = LocalTime(2026, 12, 26, 15, 4, 5);

TEST(QFileLogOutputTest, FileNameUsesTheTwelveHourClock) {
    EXPECT_EQ(QFileLogOutput::FileName(LocalTime(2026, 12, 26, 15, 4, 5)), "KX_261226_030405.txt");
    EXPECT_EQ(QFileLogOutput::FileName(LocalTime(2026, 12, 26, 3, 4, 5)), "KX_261226_030405.txt");
}

TEST(QFileLogOutputTest, LaterStartAtTheSameTwelveHourTimeReplacesTheEarlierFile) {
    testing::TempDir dir;
    {
        QFileLogOutput morning(dir.path().string(), At(LocalTime(2026, 12, 26, 3, 4, 5)));
        morning.Log({"morning", "", LogLevel::LOG});
    }
    QFileLogOutput afternoon(dir.path().string(), At(kAfternoon));
    afternoon.Log({"afternoon", "", LogLevel::LOG});
    afternoon.Close();

    EXPECT_EQ(afternoon.filePath(), (dir.path() / "Log" / "KX_261226_030405.txt").string());
    EXPECT_EQ(ReadFile(afternoon.filePath()), "12/26/2026 15:04:05 \t afternoon\n");
}

TEST(QFileLogOutputTest, SixOldFilesEmptyTheDirectoryFiveAreKept) {
    for (int old : {5, 6}) {
        testing::TempDir dir;
        fs::create_directories(dir.path() / "Log");
        for (int i = 0; i < old; ++i)
            std::ofstream(dir.path() / "Log" / ("KX_old" + std::to_string(i) + ".txt")) << i;

        QFileLogOutput output(dir.path().string(), At(kAfternoon));
        output.Close();

        std::size_t files =
            std::distance(fs::directory_iterator(dir.path() / "Log"), fs::directory_iterator());
        EXPECT_EQ(files, old == 5 ? 6u : 1u) << old << " old files";
        EXPECT_TRUE(fs::exists(output.filePath()));
    }
}

TEST(QFileLogOutputTest, ErrorRecordsAreFramedAndCarryTheirTrace) {
    testing::TempDir dir;
    QFileLogOutput output(dir.path().string(), At(kAfternoon));
    output.Log({"plain", "ignored trace", LogLevel::WARNING});
    output.Log({"boom", "at Main()\nat Boot()", LogLevel::ERROR});
    output.Log({"after", "", LogLevel::ASSERT});
    output.Close();

    const std::string bar(117, '_');
    EXPECT_EQ(ReadFile(output.filePath()), "12/26/2026 15:04:05 \t plain\n" + bar +
                                               "\n"
                                               "12/26/2026 15:04:05 \t boom\n"
                                               "\n"
                                               "at Main()\nat Boot()\n" +
                                               bar +
                                               "\n"
                                               "12/26/2026 15:04:05 \t after\n");
}

TEST(QFileLogOutputTest, CloseWritesWhatWasQueuedAndDropsLaterRecords) {
    testing::TempDir dir;
    QFileLogOutput output(dir.path().string(), At(kAfternoon));
    for (int i = 0; i < 100; ++i)
        output.Log({"before " + std::to_string(i), "", LogLevel::LOG});
    output.Close();
    output.Log({"after close", "", LogLevel::LOG});
    output.Close();

    std::string text = ReadFile(output.filePath());
    EXPECT_EQ(testing::CountOccurrences(text, "\n"), 100u);
    EXPECT_NE(text.find("before 99\n"), std::string::npos);
    EXPECT_EQ(text.find("after close"), std::string::npos);
}

TEST(QFileLogOutputTest, RecordsFromManyThreadsAppearExactlyOnce) {
    testing::TempDir dir;
    QFileLogOutput output(dir.path().string(), At(kAfternoon));
    constexpr int kThreads = 8, kEach = 500;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back([&, t] {
            for (int i = 0; i < kEach; ++i)
                output.Log({std::to_string(t) + "-" + std::to_string(i), "", LogLevel::LOG});
        });
    for (auto& t : threads)
        t.join();
    output.Close();

    std::istringstream lines(ReadFile(output.filePath()));
    std::multiset<std::string> seen;
    for (std::string line; std::getline(lines, line);)
        seen.insert(line.substr(line.find(" \t ") + 3));
    EXPECT_EQ(seen.size(), std::size_t{kThreads * kEach});
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kEach; i += 97)
            EXPECT_EQ(seen.count(std::to_string(t) + "-" + std::to_string(i)), 1u);
    EXPECT_EQ(std::set<std::string>(seen.begin(), seen.end()).size(), seen.size());
}

TEST(QFileLogOutputTest, UnwritableDirectoryWarnsOnceAndDropsRecords) {
    testing::TempDir dir;
    std::ofstream(dir.path() / "file") << "x"; // a file where the directory should go
    engine::LogCapture capture;
    QFileLogOutput output((dir.path() / "file").string(), At(kAfternoon));
    output.Log({"lost", "", LogLevel::LOG});
    output.Close();

    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1u);
    EXPECT_TRUE(capture.Contains("cannot be written", engine::LogType::Warning));
    EXPECT_FALSE(fs::exists(output.filePath()));
}

TEST(QFileLogOutputTest, FullDiskStopsWritingWithOneWarningAndNeverBlocksProducers) {
    testing::TempDir dir;
    engine::LogCapture capture;
    // A file size limit makes writes past 200 bytes fail the way a full disk does.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit limit = old;
    limit.rlim_cur = 200;
    setrlimit(RLIMIT_FSIZE, &limit);
    {
        QFileLogOutput output(dir.path().string(), At(kAfternoon));
        for (int i = 0; i < 1000; ++i)
            output.Log({std::string(50, 'x'), "", LogLevel::LOG});
        output.Close();
    }
    setrlimit(RLIMIT_FSIZE, &old);

    EXPECT_EQ(capture.Count(engine::LogType::Warning), 1u);
    EXPECT_LE(fs::file_size(dir.path() / "Log" / "KX_261226_030405.txt"), 200u);
}

// A disk that stops: the writer reads the clock before each record, and from the second reading on
// the clock holds it until the test opens the gate.
class StallingClock {
public:
    QFileLogOutput::LocalClock Clock() {
        return [this] {
            if (m_readings.fetch_add(1) >= 1) {
                std::unique_lock lock(m_lock);
                m_opened.wait(lock, [this] { return m_open; });
            }
            return kAfternoon;
        };
    }
    bool WriterIsStalled() const { return m_readings.load() >= 2; }
    void Open() {
        std::lock_guard lock(m_lock);
        m_open = true;
        m_opened.notify_all();
    }

private:
    std::atomic<int> m_readings{0};
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
};

TEST(QFileLogOutputTest, StalledWriterBoundsThePendingTextAndSaysHowManyRecordsItDropped) {
    testing::TempDir dir;
    StallingClock clock;
    const std::string body(100, 'x'); // with the record's overhead, seven fit in 1,000 bytes
    QFileLogOutput output(dir.path().string(), clock.Clock(), 1000);
    output.Log({"first", "", LogLevel::LOG});
    ASSERT_TRUE(test::WaitUntil([&] { return clock.WriterIsStalled(); }));
    for (int i = 0; i < 100; ++i)
        output.Log({body + std::to_string(i), "", LogLevel::LOG});
    const std::size_t dropped = output.droppedCount();
    EXPECT_GT(dropped, 90u);
    EXPECT_LT(dropped, 100u);

    clock.Open();
    // Once the writer has caught up a record is taken again; the attempts before that are lost too.
    ASSERT_TRUE(test::WaitUntil([&] {
        const std::size_t before = output.droppedCount();
        output.Log({"resumed", "", LogLevel::LOG});
        return output.droppedCount() == before;
    }));
    output.Log({"last", "", LogLevel::LOG});
    output.Close();

    const std::size_t kept = 100 - dropped;
    std::string expected = "12/26/2026 15:04:05 \t first\n";
    for (std::size_t i = 0; i < kept; ++i)
        expected += "12/26/2026 15:04:05 \t " + body + std::to_string(i) + "\n";
    std::string text = ReadFile(output.filePath());
    ASSERT_EQ(text.substr(0, expected.size()), expected);
    // Right where the records were lost, one line counts them.
    const std::string rest = text.substr(expected.size());
    const std::string stamp = "12/26/2026 15:04:05 \t ";
    ASSERT_EQ(rest.rfind(stamp, 0), 0u) << rest;
    const std::size_t lineEnd = rest.find('\n');
    const std::string note = rest.substr(stamp.size(), lineEnd - stamp.size());
    const std::size_t total = output.droppedCount();
    EXPECT_EQ(note, QFileLogOutput::DroppedLine(total));
    EXPECT_EQ(QFileLogOutput::DroppedLine(3), "3 log records were dropped: the log file fell behind");
    EXPECT_EQ(testing::CountOccurrences(text, "were dropped"), 1u);
    EXPECT_EQ(rest.substr(lineEnd + 1), stamp + "resumed\n" + stamp + "last\n");
}

TEST(QFileLogOutputTest, RecordsDroppedAtTheEndAreCountedWhenTheOutputCloses) {
    testing::TempDir dir;
    StallingClock clock;
    QFileLogOutput output(dir.path().string(), clock.Clock(), 200);
    output.Log({"first", "", LogLevel::LOG});
    ASSERT_TRUE(test::WaitUntil([&] { return clock.WriterIsStalled(); }));
    for (int i = 0; i < 10; ++i)
        output.Log({std::string(100, 'y'), "", LogLevel::LOG});
    clock.Open();
    output.Close();
    std::string text = ReadFile(output.filePath());
    EXPECT_TRUE(text.ends_with(QFileLogOutput::DroppedLine(output.droppedCount()) + "\n")) << text;
    EXPECT_EQ(output.droppedCount(), 9u); // "first" and one record fit in 200 bytes
}

} // namespace
} // namespace kx
