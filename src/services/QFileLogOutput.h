#pragma once

#include "src/services/ILogOutput.h"

#include <condition_variable>
#include <cstdio>
#include <ctime>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace kx {

// Appends log records to "<persistent data>/Log/KX_yyMMdd_hhmmss.txt" (12-hour clock) on a
// writer thread of its own, so a producer only ever takes a short lock to queue a record.
//
// Lifetime: Close (or destruction) stops taking records, lets the writer finish the records
// queued before it, ends the writer thread and closes the file; records queued afterwards are
// dropped. When the directory or the file cannot be written (full disk, no access) the output
// warns once through the engine log and from then on drops records.
class QFileLogOutput final : public ILogOutput {
public:
    // Local wall-clock time. Injectable so tests can choose the moment the log starts.
    using LocalClock = std::function<std::tm()>;
    static std::tm LocalNow();

    static constexpr const char* LogPath = "Log";
    static constexpr std::size_t kMaxOldFiles = 6; // at this many files the directory is emptied

    explicit QFileLogOutput(std::string persistentPath, LocalClock clock = &LocalNow);
    ~QFileLogOutput() override;
    QFileLogOutput(const QFileLogOutput&) = delete;
    QFileLogOutput& operator=(const QFileLogOutput&) = delete;

    // "KX_yyMMdd_hhmmss.txt" for that moment.
    static std::string FileName(const std::tm& time);

    void Log(const qlog::LogData& data) override;
    void Close() override;

    const std::string& filePath() const { return m_filePath; }

private:
    void WriteLog();
    bool Write(const qlog::LogData& data);
    const std::string& Timestamp();
    void Fail(const std::string& what);

    std::string mDevicePersistentPath;
    std::deque<qlog::LogData> mWritingLogQueue;
    std::deque<qlog::LogData> mWaitingLogQueue;
    std::mutex mLogLock;
    std::thread mFileLogThread;
    bool mIsRunning = false; // guarded by mLogLock
    std::FILE* mLogWriter = nullptr;

    std::condition_variable m_wake;
    LocalClock m_clock;
    std::string m_filePath;
    std::string m_line;    // the writer's reused line buffer
    std::tm m_stampTime{}; // the second m_stamp was formatted for
    std::string m_stamp;
};

} // namespace kx
