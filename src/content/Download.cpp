#include "src/content/Download.h"

#include "src/content/ContentClock.h"
#include "src/content/Crc32.h"
#include "src/content/Logger.h"
#include "src/content/SafeName.h"

#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>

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
        std::setvbuf(m_file, nullptr, _IOFBF, kFileBuffer);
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

Download::Download(DownloadInfo downloadInfo) : info(std::move(downloadInfo)), m_http(info.url) {}

Download::~Download() {
    StopWorker();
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
    {
        std::lock_guard lock(s_slotLock);
        if (!s_waiting.empty() || s_running.load() >= MaxDownloads) {
            s_waiting.push_back(download);
            return;
        }
        s_running.fetch_add(1);
    }
    if (!download->StartWorker(true)) PassSlotOn();
}

void Download::PassSlotOn() {
    for (;;) {
        Ptr next;
        {
            std::lock_guard lock(s_slotLock);
            if (s_waiting.empty() || s_running.load() > MaxDownloads) {
                s_running.fetch_sub(1);
                return;
            }
            next = std::move(s_waiting.front());
            s_waiting.pop_front();
        }
        // One cancelled or retried meanwhile is not waiting any more: the slot goes on.
        if (next->StartWorker(true)) return;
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
    StartWorker(false);
}

bool Download::StartWorker(bool holdsSlot) {
    std::lock_guard threadLock(m_threadLock);
    if (status.load() != DownloadStatus::Wait) return false;
    // A worker of an earlier run ends first; the status stays Wait meanwhile, so it cannot finish
    // this run.
    StopWorkerLocked();
    downloadedBytes = 0;
    _bandWidth = 0;
    storageFull = false;
    m_stopping = false;
    m_holdsSlot = holdsSlot;
    m_http.SetStallLimit(StallLimit.load());
    {
        std::lock_guard lock(m_errorMutex);
        if (status.load() != DownloadStatus::Wait) return false; // cancelled meanwhile
        status.store(DownloadStatus::Progressing, std::memory_order_release);
    }
    _thread = std::thread([this, dataDirectory = DataDirectory] {
        Run(dataDirectory);
        if (m_holdsSlot) PassSlotOn();
    });
    return true;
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
    m_http.Wake();
}

void Download::Complete() {
    completed.InvokeOnce(*this);
}

void Download::StopWorker() {
    std::lock_guard threadLock(m_threadLock);
    StopWorkerLocked();
}

void Download::StopWorkerLocked() {
    if (!_thread.joinable()) return;
    m_stopping = true;
    m_http.Wake();
    _thread.join();
}

bool Download::FinishIfProgressing(DownloadStatus to, const std::string& errorText) {
    std::lock_guard lock(m_errorMutex);
    if (status.load(std::memory_order_relaxed) != DownloadStatus::Progressing) return false;
    m_error = errorText;
    status.store(to, std::memory_order_release);
    return true;
}

void Download::Run(std::string dataDirectory) {
    std::string failure;
    bool sizeUnknown = false;
    {
        Worker worker(*this, std::move(dataDirectory));
        try {
            failure = m_http.Run(worker);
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
