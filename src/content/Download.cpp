#include "src/content/Download.h"

#include "src/content/ContentClock.h"
#include "src/content/Crc32.h"
#include "src/content/Logger.h"
#include "src/content/SafeName.h"

#include <fmt/format.h>

#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <list>

namespace kx {

namespace {

constexpr size_t kStep = 256;
constexpr size_t kFileBuffer = 256 * 1024;

using SteadyClock = std::chrono::steady_clock;

int64_t ElapsedMs(SteadyClock::time_point since) {
    return std::chrono::duration_cast<std::chrono::milliseconds>(SteadyClock::now() - since).count();
}

// Local storage cannot take the file: the disk (or the quota) is full, or the file is larger than
// the process may write.
bool IsStorageFull(int error) {
    return error == ENOSPC || error == EFBIG || error == EDQUOT;
}

} // namespace

// Steps 3 to 7 of a transfer: the file, the 256-byte walk, the shared bandwidth throttle.
class Download::Worker : public HttpGet::Handler {
public:
    Worker(Download& download, std::string dataDirectory)
        : m_download(download), m_dataDirectory(std::move(dataDirectory)) {}
    ~Worker() override { Close(); }

    bool OnResponse(int64_t declaredLength) override {
        const std::string& savePath = m_download.info.savePath;
        std::error_code ec;
        std::filesystem::remove(savePath, ec);
        CreateDirectoryInsideData(savePath);
        m_file = std::fopen(savePath.c_str(), "wb");
        if (!m_file) return FailWithErrno("Unable to create");
        // One buffer per thread serves its transfers one after another.
        thread_local std::unique_ptr<char[]> buffer(new char[kFileBuffer]);
        std::setvbuf(m_file, buffer.get(), _IOFBF, kFileBuffer);
        if (m_download.info.size == 0) {
            if (declaredLength >= 0)
                m_download.info.size = static_cast<uint64_t>(declaredLength);
            else
                m_sizeUnknown = true;
        }
        m_windowStart = SteadyClock::now();
        return true;
    }

    bool OnBody(const char* data, size_t size) override {
        // 256-byte steps keep the throttle fine-grained; unthrottled, a block is one step.
        const size_t step =
            MaxBandwidth.load(std::memory_order_relaxed) != 0 ? kStep : std::max<size_t>(size, 1);
        for (size_t offset = 0; offset < size; offset += step) {
            if (!KeepGoing()) return false;
            auto count = std::min(step, size - offset);
            if (std::fwrite(data + offset, 1, count, m_file) != count)
                return FailWithErrno("Unable to write");
            auto written = m_download.downloadedBytes.fetch_add(count, std::memory_order_relaxed) + count;
            m_download._bandWidth.fetch_add(count, std::memory_order_relaxed);
            // More than expected cannot pass the length check; stop instead of filling the disk.
            uint64_t expected = m_download.info.size;
            if (expected != 0 && written > expected) return false;
            Throttle();
        }
        return true;
    }

    bool KeepGoing() override {
        return m_download.status.load(std::memory_order_acquire) == DownloadStatus::Progressing &&
               !m_download.m_stopping.load(std::memory_order_acquire);
    }

    // Closes the file; the error text when buffered bytes could not be written.
    std::string Close() {
        if (!m_file) return {};
        bool ok = std::fclose(m_file) == 0;
        m_file = nullptr;
        if (ok) return {};
        const int error = errno;
        if (IsStorageFull(error)) m_download.storageFull = true;
        return fmt::format("Unable to write {0}: {1}", m_download.info.savePath, std::strerror(error));
    }

    // Neither expected nor declared: no length can pass the check.
    bool sizeUnknown() const { return m_sizeUnknown; }

    bool Fail(const std::string& error) {
        m_download.FinishIfProgressing(DownloadStatus::Failed, error);
        return false;
    }

    // Fails with "<what> <save path>: <the system's message for errno>".
    bool FailWithErrno(const char* what) {
        const int error = errno;
        if (IsStorageFull(error)) m_download.storageFull = true;
        return Fail(fmt::format("{0} {1}: {2}", what, m_download.info.savePath, std::strerror(error)));
    }

private:
    void Throttle() {
        uint64_t maxBandwidth = MaxBandwidth.load(std::memory_order_relaxed);
        if (maxBandwidth != 0) {
            auto running = std::max<size_t>(1, s_running.load(std::memory_order_relaxed));
            auto share = maxBandwidth / running;
            for (auto elapsed = ElapsedMs(m_windowStart);
                 KeepGoing() && elapsed < 1000 &&
                 m_download._bandWidth.load(std::memory_order_relaxed) >= share;
                 elapsed = ElapsedMs(m_windowStart)) {
                std::this_thread::sleep_for(
                    std::chrono::milliseconds(std::clamp<int64_t>(1000 - elapsed, 1, 33)));
            }
        }
        if (ElapsedMs(m_windowStart) >= 1000) {
            m_windowStart = SteadyClock::now();
            const uint64_t carried = m_download._bandWidth.exchange(0, std::memory_order_relaxed);
            if (BandwidthWindowClosed) BandwidthWindowClosed(m_download, carried);
        }
    }

    void CreateDirectoryInsideData(const std::string& savePath) {
        auto parent = std::filesystem::path(savePath).parent_path();
        std::error_code ec;
        if (parent.empty() || std::filesystem::exists(parent, ec)) return;
        if (IsInsideDirectory(parent.string(), m_dataDirectory))
            std::filesystem::create_directories(parent, ec);
    }

    Download& m_download;
    std::string m_dataDirectory;
    std::FILE* m_file = nullptr;
    bool m_sizeUnknown = false;
    SteadyClock::time_point m_windowStart = SteadyClock::now();
};

// The slot threads. Each carries out a claimed transfer, then the next one waiting for a slot, over
// one HTTP session whose connections stay open from one transfer to the next; it waits for more
// work for a few seconds before it leaves.
class Download::Slots {
public:
    static Slots& Get() {
        static Slots slots;
        return slots;
    }

    Slots() {
        // A child forked from this process has none of its threads: it starts with no slot thread.
        pthread_atfork([] { Get().m_lock.lock(); }, [] { Get().m_lock.unlock(); },
                       [] {
                           Slots& slots = Get();
                           // The threads' handles are let go unjoined: they belong to the parent.
                           new std::list<Thread>(std::move(slots.m_threads));
                           new std::vector<std::thread>(std::move(slots.m_ended));
                           slots.m_threads.clear();
                           slots.m_ended.clear();
                           slots.m_idle = 0;
                           slots.m_lock.unlock();
                       });
    }

    // Carries out the claimed run on an idle slot thread, or on a new one.
    void Hand(Ptr download, uint64_t run) {
        std::vector<std::thread> ended;
        {
            std::lock_guard lock(m_lock);
            m_ready.push_back({std::move(download), run});
            if (m_ready.size() > m_idle) {
                auto self = m_threads.emplace(m_threads.end());
                self->thread = std::thread([this, self] { Loop(self); });
            } else {
                m_wake.notify_one();
            }
            ended.swap(m_ended);
        }
        for (auto& thread : ended)
            thread.join();
    }

    // At exit: the running transfers stop, the threads end.
    ~Slots() {
        {
            std::lock_guard lock(m_lock);
            m_closing = true;
            for (auto& thread : m_threads)
                if (thread.current) {
                    thread.current->m_stopping = true;
                    thread.current->WakeRun();
                }
            m_wake.notify_all();
        }
        for (auto& thread : m_threads)
            thread.thread.join();
        for (auto& thread : m_ended)
            thread.join();
    }

private:
    static constexpr auto kIdleLimit = std::chrono::seconds(5);

    struct Job {
        Ptr download;
        uint64_t run = 0;
    };
    struct Thread {
        std::thread thread;
        Download* current = nullptr; // m_lock
    };

    void Loop(std::list<Thread>::iterator self) {
        HttpGet session;
        std::unique_lock lock(m_lock);
        for (;;) {
            ++m_idle;
            const bool woken =
                m_wake.wait_for(lock, kIdleLimit, [this] { return !m_ready.empty() || m_closing; });
            --m_idle;
            if (m_closing) return;
            if (!woken) {
                // Joined by the next hand-over, or at exit.
                m_ended.push_back(std::move(self->thread));
                m_threads.erase(self);
                return;
            }
            Job job = std::move(m_ready.front());
            m_ready.pop_front();
            self->current = job.download.get();
            lock.unlock();
            while (job.download) {
                job.download->Run(job.run, session);
                Job next;
                next.download = NextForSlot(next.run);
                {
                    std::lock_guard guard(m_lock);
                    if (m_closing) next.download.reset();
                    self->current = next.download.get();
                }
                // The finished transfer is let go outside the lock.
                job = std::move(next);
            }
            lock.lock();
        }
    }

    std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<Job> m_ready;
    size_t m_idle = 0;
    bool m_closing = false;
    std::list<Thread> m_threads;
    std::vector<std::thread> m_ended;
};

Download::Download(DownloadInfo downloadInfo) : info(std::move(downloadInfo)) {}

Download::~Download() {
    std::lock_guard threadLock(m_threadLock);
    if (!_thread.joinable()) return;
    m_stopping = true;
    WakeRun();
    _thread.join();
}

Download::Ptr Download::DownloadAsync(const std::string& url, const std::string& savePath, Callback callback,
                                      uint64_t size, uint32_t crc) {
    DownloadInfo downloadInfo;
    downloadInfo.crc = crc;
    downloadInfo.savePath = savePath;
    downloadInfo.size = size;
    downloadInfo.url = url;
    return DownloadAsync(downloadInfo, std::move(callback));
}

Download::Ptr Download::DownloadAsync(const DownloadInfo& downloadInfo, Callback callback) {
    Ptr download;
    if (auto it = Cache.find(downloadInfo.url); it != Cache.end()) {
        Logger::W("Download url {0} already exist.", downloadInfo.url);
        download = it->second;
        // Already reported: report it once more so that the new subscriber is called too.
        if (callback && download->m_reported) {
            download->m_reported = false;
            Progressing.push_back(download);
        }
    } else {
        download = std::make_shared<Download>(downloadInfo);
        Prepared.push_back(download);
        Cache.emplace(downloadInfo.url, download);
    }
    if (callback) download->completed.Add(std::move(callback));
    return download;
}

Download::Ptr Download::DownloadAgain(const DownloadInfo& downloadInfo, Callback callback) {
    // A transfer still waiting for its report keeps its place in Progressing and is reported there.
    if (auto it = Cache.find(downloadInfo.url); it != Cache.end() && it->second->isDone()) Cache.erase(it);
    return DownloadAsync(downloadInfo, std::move(callback));
}

void Download::UpdateDownloads() {
    // Moved in request order; those beyond the free slots wait there for one.
    const size_t ahead = size_t{MaxDownloads} * (kSlotLookahead + 1);
    const size_t take =
        std::min(Prepared.size(), ahead > Progressing.size() ? ahead - Progressing.size() : 0);
    if (take > 0) {
        std::vector<Ptr> moving(
            std::make_move_iterator(Prepared.begin()),
            std::make_move_iterator(Prepared.begin() + static_cast<std::ptrdiff_t>(take)));
        Prepared.erase(Prepared.begin(), Prepared.begin() + static_cast<std::ptrdiff_t>(take));
        for (auto& download : moving) {
            Progressing.push_back(download);
            HandToSlots(download);
        }
    }
    if (Progressing.empty()) {
        if (Cache.empty()) return;
        Cache.clear();
        lastTotalDownloadedBytes = 0;
        lastSampleTime = RealtimeSinceStartup();
        return;
    }
    // The list holds the running transfers and those queued for a slot, so it stays short.
    for (size_t index = 0; index < Progressing.size(); ++index) {
        auto download = Progressing[index];
        auto state = download->status.load(std::memory_order_acquire);
        if (state != DownloadStatus::Success && state != DownloadStatus::Failed) continue;
        if (state == DownloadStatus::Failed)
            Logger::E("Unable to download {0} with error {1}", download->info.url, download->error());
        else
            Logger::I("Success to download {0}", download->info.url);
        // Marked first: a subscriber asking for the same URL again puts it back for one more report.
        download->m_reported = true;
        download->Complete();
        Progressing.erase(Progressing.begin() + static_cast<std::ptrdiff_t>(index));
        --index;
    }
    auto now = RealtimeSinceStartup();
    if (now - lastSampleTime >= 1.0f) {
        auto total = TotalDownloadedBytes();
        TotalBandwidth = total - lastTotalDownloadedBytes;
        lastTotalDownloadedBytes = total;
        lastSampleTime = now;
    }
}

void Download::HandToSlots(const Ptr& download) {
    download->m_queuedDirectory = DataDirectory;
    s_slotCount.store(MaxDownloads);
    {
        std::lock_guard lock(s_slotLock);
        if (!s_waiting.empty() || s_running.load() >= MaxDownloads) {
            s_waiting.push_back(download);
            return;
        }
        s_running.fetch_add(1);
    }
    uint64_t run = download->Claim(download->m_queuedDirectory);
    // One cancelled or retried meanwhile is not waiting any more: the slot goes on.
    Ptr next = run != 0 ? download : NextForSlot(run);
    if (next) Slots::Get().Hand(std::move(next), run);
}

Download::Ptr Download::NextForSlot(uint64_t& run) {
    for (;;) {
        Ptr next;
        {
            std::lock_guard lock(s_slotLock);
            if (s_waiting.empty() || s_running.load() > s_slotCount.load()) {
                s_running.fetch_sub(1);
                return nullptr;
            }
            next = std::move(s_waiting.front());
            s_waiting.pop_front();
        }
        // One cancelled or retried meanwhile is not waiting any more: the slot goes on.
        run = next->Claim(next->m_queuedDirectory);
        if (run != 0) return next;
    }
}

size_t Download::Running() {
    return s_running.load();
}

void Download::ClearWaiting() {
    std::lock_guard lock(s_slotLock);
    s_waiting.clear();
}

uint64_t Download::TotalDownloadedBytes() {
    uint64_t total = 0;
    for (const auto& [url, download] : Cache)
        total += download->downloadedBytes.load(std::memory_order_relaxed);
    return total;
}

uint64_t Download::TotalSize() {
    uint64_t total = 0;
    for (const auto& [url, download] : Cache)
        total += download->info.size;
    return total;
}

std::string Download::error() const {
    std::lock_guard lock(m_errorMutex);
    return m_error;
}

float Download::progress() const {
    uint64_t size = info.size;
    if (size == 0) return 0.0f;
    return static_cast<float>(static_cast<double>(downloadedBytes.load(std::memory_order_relaxed)) /
                              static_cast<double>(size));
}

bool Download::isDone() const {
    auto state = status.load(std::memory_order_acquire);
    return state == DownloadStatus::Success || state == DownloadStatus::Failed;
}

void Download::Start() {
    std::lock_guard threadLock(m_threadLock);
    const uint64_t run = Claim(DataDirectory);
    if (run == 0) return;
    // An earlier thread of this transfer has finished its run (the claim waited for that) or finds
    // it replaced.
    if (_thread.joinable()) _thread.join();
    _thread = std::thread([this, run] {
        HttpGet session;
        Run(run, session);
    });
}

uint64_t Download::Claim(const std::string& dataDirectory) {
    std::lock_guard claimLock(m_claimLock);
    if (status.load() != DownloadStatus::Wait) return 0;
    // A run still going (the transfer was retried meanwhile) ends first; the status stays Wait
    // meanwhile, so it cannot finish this run.
    m_stopping = true;
    WakeRun();
    std::lock_guard runLock(m_runLock);
    downloadedBytes = 0;
    _bandWidth = 0;
    storageFull = false;
    m_stopping = false;
    m_dataDirectory = dataDirectory;
    m_stallLimit = StallLimit.load();
    {
        std::lock_guard lock(m_errorMutex);
        if (status.load() != DownloadStatus::Wait) return 0; // cancelled meanwhile
        status.store(DownloadStatus::Progressing, std::memory_order_release);
    }
    return ++m_run;
}

void Download::Retry() {
    {
        std::lock_guard lock(m_errorMutex);
        status.store(DownloadStatus::Wait, std::memory_order_release);
    }
    Start();
}

void Download::Cancel() {
    {
        std::lock_guard lock(m_errorMutex);
        m_error = "User Cancel.";
        status.store(DownloadStatus::Failed, std::memory_order_release);
    }
    WakeRun();
}

void Download::Complete() {
    completed.InvokeOnce(*this);
}

void Download::WakeRun() {
    std::lock_guard lock(m_sessionLock);
    if (m_session) m_session->Wake();
}

bool Download::FinishIfProgressing(DownloadStatus to, const std::string& errorText) {
    std::lock_guard lock(m_errorMutex);
    if (status.load(std::memory_order_relaxed) != DownloadStatus::Progressing) return false;
    m_error = errorText;
    status.store(to, std::memory_order_release);
    return true;
}

void Download::Run(uint64_t run, HttpGet& session) {
    std::lock_guard runLock(m_runLock);
    if (run != m_run || status.load(std::memory_order_acquire) != DownloadStatus::Progressing) return;
    {
        std::lock_guard lock(m_sessionLock);
        m_session = &session;
    }
    session.SetStallLimit(m_stallLimit);
    Transfer(session);
    std::lock_guard lock(m_sessionLock);
    m_session = nullptr;
}

void Download::Transfer(HttpGet& session) {
    std::string failure;
    bool sizeUnknown = false;
    {
        Worker worker(*this, m_dataDirectory);
        try {
            failure = session.Run(info.url, worker);
        } catch (const std::exception& e) {
            failure = e.what();
        }
        if (auto closing = worker.Close(); !closing.empty() && failure.empty()) failure = closing;
        sizeUnknown = worker.sizeUnknown();
    }
    if (!failure.empty()) {
        FinishIfProgressing(DownloadStatus::Failed, failure);
        return;
    }
    if (m_stopping) return;
    uint64_t written = downloadedBytes.load(std::memory_order_relaxed);
    uint64_t expected = info.size;
    if (written != expected || sizeUnknown) {
        FinishIfProgressing(DownloadStatus::Failed,
                            fmt::format("长度 {0} 不符合期望 {1}", written, expected));
        return;
    }
    if (info.crc != 0 && status.load(std::memory_order_acquire) == DownloadStatus::Progressing) {
        auto crc = ComputeFileCRC32(info.savePath);
        if (!crc) {
            FinishIfProgressing(DownloadStatus::Failed, "Unable to read " + info.savePath);
            return;
        }
        if (*crc != info.crc) {
            FinishIfProgressing(DownloadStatus::Failed,
                                fmt::format("crc {0} 不符合期望 {1}", *crc, info.crc));
            return;
        }
    }
    FinishIfProgressing(DownloadStatus::Success, {});
}

} // namespace kx
