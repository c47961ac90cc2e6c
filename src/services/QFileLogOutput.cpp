#include "src/services/QFileLogOutput.h"

#include "platform/engine/Debug.h"
#include "src/util/text/Text.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace fs = std::filesystem;

namespace kx {

namespace {

// Built at compile time, without a destructor: a writer still running at process exit may read it.
constexpr auto kSeparatorChars = [] {
    std::array<char, 117> line{};
    line.fill('_');
    return line;
}();
constexpr std::string_view kSeparator(kSeparatorChars.data(), kSeparatorChars.size());

// Regular files directly in dir; 0 when it cannot be read.
std::size_t CountFiles(const fs::path& dir) {
    std::size_t count = 0;
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) ++count;
    return count;
}

void DeleteFiles(const fs::path& dir) {
    std::error_code ec;
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        std::error_code removeError;
        if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
    }
}

constexpr std::size_t kReleaseBytes = std::size_t{1} << 20;

bool SameSecond(const std::tm& a, const std::tm& b) {
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
           a.tm_mon == b.tm_mon && a.tm_year == b.tm_year;
}

} // namespace

std::tm QFileLogOutput::LocalNow() {
    // localtime_r takes the time-zone lock; one conversion per second is enough.
    thread_local std::time_t lastSecond = -1;
    thread_local std::tm last{};
    std::time_t now = std::time(nullptr);
    if (now != lastSecond) {
        localtime_r(&now, &last);
        lastSecond = now;
    }
    return last;
}

std::string QFileLogOutput::FileName(const std::tm& time) {
    return "KX_" + text::FormatDate(time, "yyMMdd_hhmmss") + ".txt";
}

QFileLogOutput::QFileLogOutput(std::string persistentPath, LocalClock clock, std::size_t maxPendingBytes)
    : mDevicePersistentPath(std::move(persistentPath)), m_maxPendingBytes(maxPendingBytes),
      m_clock(std::move(clock)) {
    fs::path dir = fs::path(mDevicePersistentPath) / LogPath;
    m_filePath = (dir / FileName(m_clock())).string();

    std::error_code ec;
    fs::remove(m_filePath, ec);
    if (fs::is_directory(dir, ec)) {
        if (CountFiles(dir) >= kMaxOldFiles) DeleteFiles(dir);
    } else {
        fs::create_directories(dir, ec);
    }

    mLogWriter = std::fopen(m_filePath.c_str(), "wb");
    if (!mLogWriter) {
        Fail(std::strerror(errno));
        return;
    }
    mIsRunning = true;
    mFileLogThread = std::thread(&QFileLogOutput::WriteLog, this);
}

QFileLogOutput::~QFileLogOutput() {
    Close();
}

std::string QFileLogOutput::DroppedLine(std::size_t count) {
    return std::to_string(count) + " log records were dropped: the log file fell behind";
}

std::size_t QFileLogOutput::droppedCount() const {
    std::lock_guard lock(mLogLock);
    return m_droppedTotal;
}

void QFileLogOutput::NoteDroppedLocked() {
    if (m_droppedSince == 0) return;
    qlog::LogData note{DroppedLine(m_droppedSince), "", qlog::LogLevel::WARNING};
    m_pendingBytes += Cost(note);
    mWaitingLogQueue.push_back(std::move(note));
    m_droppedSince = 0;
}

void QFileLogOutput::Log(const qlog::LogData& data) {
    {
        std::lock_guard lock(mLogLock);
        if (!mIsRunning) return;
        std::size_t cost = Cost(data);
        if (m_pendingBytes + cost > m_maxPendingBytes) {
            ++m_droppedSince;
            ++m_droppedTotal;
            return;
        }
        NoteDroppedLocked();
        m_pendingBytes += cost;
        mWaitingLogQueue.push_back(data);
    }
    m_wake.notify_one();
}

void QFileLogOutput::Close() {
    {
        std::lock_guard lock(mLogLock);
        if (mIsRunning) NoteDroppedLocked(); // the loss at the end is told too
        mIsRunning = false;
    }
    m_wake.notify_one();
    if (mFileLogThread.joinable() && mFileLogThread.get_id() != std::this_thread::get_id())
        mFileLogThread.join();
    if (mLogWriter) {
        std::fclose(mLogWriter);
        mLogWriter = nullptr;
    }
}

void QFileLogOutput::WriteLog() {
    for (;;) {
        if (mWritingLogQueue.empty()) {
            std::unique_lock lock(mLogLock);
            m_pendingBytes -= m_writtenBytes;
            m_writtenBytes = 0;
            m_wake.wait(lock, [this] { return !mWaitingLogQueue.empty() || !mIsRunning; });
            // Records queued before Close are still written; then the thread ends.
            if (mWaitingLogQueue.empty()) return;
            mWritingLogQueue.swap(mWaitingLogQueue);
        }
        while (!mWritingLogQueue.empty()) {
            if (!Write(mWritingLogQueue.front())) return;
            m_writtenBytes += Cost(mWritingLogQueue.front());
            mWritingLogQueue.pop_front();
            if (m_writtenBytes >= kReleaseBytes) { // room for producers while a long batch is written
                std::lock_guard lock(mLogLock);
                m_pendingBytes -= m_writtenBytes;
                m_writtenBytes = 0;
            }
        }
    }
}

bool QFileLogOutput::Write(const qlog::LogData& data) {
    const std::string& stamp = Timestamp();
    m_line.clear();
    if (data.Level == qlog::LogLevel::ERROR) {
        m_line.append(kSeparator).append("\n");
        m_line.append(stamp).append(" \t ").append(data.Log).append("\n\n");
        m_line.append(data.Track).append("\n");
        m_line.append(kSeparator).append("\n");
    } else {
        m_line.append(stamp).append(" \t ").append(data.Log).append("\n");
    }
    if (std::fwrite(m_line.data(), 1, m_line.size(), mLogWriter) == m_line.size() &&
        std::fflush(mLogWriter) == 0)
        return true;
    Fail(std::strerror(errno));
    return false;
}

const std::string& QFileLogOutput::Timestamp() {
    std::tm now = m_clock();
    if (m_stamp.empty() || !SameSecond(now, m_stampTime)) {
        m_stampTime = now;
        m_stamp = text::FormatGeneralDateTime(now);
    }
    return m_stamp;
}

void QFileLogOutput::Fail(const std::string& what) {
    {
        std::lock_guard lock(mLogLock);
        mIsRunning = false;
        mWaitingLogQueue.clear();
        m_pendingBytes = 0;
    }
    mWritingLogQueue.clear();
    m_writtenBytes = 0;
    // Logged without holding the lock: the message comes back here through the engine log.
    engine::Debug::LogWarning("QFileLogOutput: log file " + m_filePath + " cannot be written (" + what +
                              "); logging to file is off");
}

} // namespace kx
