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
// dropped. The text waiting to be written is bounded (maxPendingBytes): while a slow disk keeps it
// at the bound, further records are dropped and counted, and the first record taken once there is
// room again is preceded by one line saying how many were lost. When the directory or the file cannot be
// written (full disk, no access) the output warns once through the engine log and from then on drops records.
class QFileLogOutput final : public ILogOutput {
public:
    // Local wall-clock time. Injectable so tests can choose the moment the log starts.
    using LocalClock = std::function<std::tm()>;
    static std::tm LocalNow();

    static constexpr const char* LogPath = "Log";
    static constexpr std::size_t kMaxOldFiles = 6; // at this many files the directory is emptied
    static constexpr std::size_t kDefaultMaxPendingBytes = std::size_t{64} << 20;

    explicit QFileLogOutput(std::string persistentPath, LocalClock clock = &LocalNow,
                            std::size_t maxPendingBytes = kDefaultMaxPendingBytes);
    ~QFileLogOutput() override;
    QFileLogOutput(const QFileLogOutput&) = delete;
    QFileLogOutput& operator=(const QFileLogOutput&) = delete;

    // "KX_yyMMdd_hhmmss.txt" for that moment.
    static std::string FileName(const std::tm& time);

    void Log(const qlog::LogData& data) override;
    void Close() override;

    const std::string& filePath() const { return m_filePath; }
    // Records dropped at the bound so far.
    std::size_t droppedCount() const;

    // "<n> log records were dropped: the log file fell behind" (the line written where they were lost).
    static std::string DroppedLine(std::size_t count);

private:
    static std::size_t Cost(const qlog::LogData& data) { return data.Log.size() + data.Track.size() + 32; }
    void NoteDroppedLocked();
    void WriteLog();
    bool Write(const qlog::LogData& data);
    const std::string& Timestamp();
    void Fail(const std::string& what);

    std::string mDevicePersistentPath;
    std::deque<qlog::LogData> mWritingLogQueue;
    std::deque<qlog::LogData> mWaitingLogQueue;
    mutable std::mutex mLogLock;
    std::thread mFileLogThread;
    bool mIsRunning = false; // guarded by mLogLock
    std::size_t m_maxPendingBytes;
    std::size_t m_pendingBytes = 0; // guarded by mLogLock: queued and not yet written
    std::size_t m_writtenBytes = 0; // the writer's: written from the batch it holds
    std::size_t m_droppedSince = 0; // guarded by mLogLock: dropped since the last note
    std::size_t m_droppedTotal = 0; // guarded by mLogLock
    std::FILE* mLogWriter = nullptr;

    std::condition_variable m_wake;
    LocalClock m_clock;
    std::string m_filePath;
    std::string m_line;    // the writer's reused line buffer
    std::tm m_stampTime{}; // the second m_stamp was formatted for
    std::string m_stamp;
};

} // namespace kx
