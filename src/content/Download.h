#pragma once

#include "platform/engine/FrameTask.h"
#include "src/content/HttpGet.h"
#include "src/content/Manifest.h"
#include "src/content/Multicast.h"

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kx {

// A 64-bit value one thread writes while another reads it; copies take a snapshot.
class SharedU64 {
public:
    SharedU64(uint64_t v = 0) : m_value(v) {}
    SharedU64(const SharedU64& other) : m_value(other.load()) {}
    SharedU64& operator=(const SharedU64& other) {
        store(other.load());
        return *this;
    }
    SharedU64& operator=(uint64_t v) {
        store(v);
        return *this;
    }
    operator uint64_t() const { return load(); }
    uint64_t load() const { return m_value.load(std::memory_order_relaxed); }
    void store(uint64_t v) { m_value.store(v, std::memory_order_relaxed); }

private:
    std::atomic<uint64_t> m_value;
};

struct DownloadInfo {
    uint32_t crc = 0; // 0: not checked
    std::string savePath;
    SharedU64 size; // 0: unknown, then the response's declared length
    std::string url;
};

enum class DownloadStatus : int32_t { Wait = 0, Progressing = 1, Success = 2, Failed = 3 };

// One file fetched over HTTP(S) into local storage by its own worker thread. Only the main thread
// touches the static lists; workers publish status, error and byte counts.
//
// At most MaxDownloads transfers run at once, but a freed slot does not wait for a frame: the
// download pass moves prepared transfers to `Progressing` ahead of the running ones (up to
// kSlotLookahead per slot), where they wait, in request order, for a slot; a worker that ends
// starts the next waiting transfer itself. Reports still come from the pass, on the main thread.
//
// Each slot is a worker thread that stays for the next transfer (it leaves after a few idle
// seconds) and keeps its HTTP connection open between transfers, so a batch of small files from
// one server costs neither a thread nor a connect per file. Start and Retry outside the queue run
// on a thread of their own.
class Download : public engine::Waitable {
public:
    using Callback = std::function<void(Download&)>;
    using Ptr = std::shared_ptr<Download>;

    static inline uint32_t MaxDownloads = 10;
    // Transfers per slot the pass queues for the slots ahead of time.
    static constexpr uint32_t kSlotLookahead = 64;
    static inline std::atomic<uint64_t> MaxBandwidth{0};
    static inline std::vector<Ptr> Prepared;
    static inline std::vector<Ptr> Progressing;
    static inline StringMap<Ptr> Cache;
    static inline float lastSampleTime = 0;
    static inline uint64_t lastTotalDownloadedBytes = 0;
    static inline uint64_t TotalBandwidth = 0;
    // Called on a transfer's worker whenever one of its one-second bandwidth windows closes, with the
    // bytes that window carried (diagnostics). Set it only while no transfer runs.
    static inline std::function<void(const Download&, uint64_t bytes)> BandwidthWindowClosed;
    // Workers create the missing directory of a save path only inside this directory.
    static inline std::string DataDirectory;
    // Seconds a running transfer may go without receiving a byte before it fails; 0 = no limit.
    static inline std::atomic<double> StallLimit{30.0};

    DownloadInfo info;
    std::atomic<DownloadStatus> status{DownloadStatus::Wait};
    Multicast<Download&> completed;
    std::atomic<uint64_t> downloadedBytes{0};
    // Set with a failure because local storage refused the bytes (no space left, file too large).
    std::atomic<bool> storageFull{false};

    explicit Download(DownloadInfo downloadInfo);
    ~Download() override;
    Download(const Download&) = delete;
    Download& operator=(const Download&) = delete;

    static Ptr DownloadAsync(const std::string& url, const std::string& savePath, Callback completed = {},
                             uint64_t size = 0, uint32_t crc = 0);
    static Ptr DownloadAsync(const DownloadInfo& info, Callback completed = {});
    // As DownloadAsync, but a finished transfer of the same URL in this batch is not handed back:
    // the file is fetched once more by a new transfer.
    static Ptr DownloadAgain(const DownloadInfo& info, Callback completed = {});
    static void UpdateDownloads();

    static bool Working() { return !Progressing.empty(); }
    // Transfers running in the slots now (at most MaxDownloads).
    static size_t Running();
    // Forgets the transfers waiting for a slot (they are not started); for resetting between runs.
    static void ClearWaiting();
    static uint64_t TotalDownloadedBytes();
    static uint64_t TotalSize();

    std::string error() const;
    // 0 while the expected size is unknown.
    float progress() const;
    bool isDone() const;
    bool KeepWaiting() override { return !isDone(); }

    void Start();
    void Retry();
    void Cancel();
    void Complete();

private:
    class Worker;
    class Slots;

    // Claims Wait -> Progressing for a new run, once any earlier run of this transfer has ended;
    // returns the run's number, or 0 when the transfer was not waiting.
    uint64_t Claim(const std::string& dataDirectory);
    // Carries out the claimed run `run` on the calling thread over `session`; returns at once when a
    // newer run has replaced it before it began.
    void Run(uint64_t run, HttpGet& session);
    void Transfer(HttpGet& session);
    void WakeRun();
    // A pass hands a prepared transfer to the slots: it starts now or waits for a free slot.
    static void HandToSlots(const Ptr& download);
    // The slot of a run that ended goes to the next waiting transfer, claimed (its run number in
    // `run`); null when none waits and the slot is freed.
    static Ptr NextForSlot(uint64_t& run);
    // Sets a final state only while the transfer is still progressing.
    bool FinishIfProgressing(DownloadStatus to, const std::string& errorText);

    // The transfers running in the slots, as the workers may read it.
    static inline std::atomic<size_t> s_running{0};
    // MaxDownloads as the pass last saw it, for the workers.
    static inline std::atomic<size_t> s_slotCount{10};
    // Guards s_waiting and changes of s_running.
    static inline std::mutex s_slotLock;
    static inline std::deque<Ptr> s_waiting;

    mutable std::mutex m_errorMutex;
    std::string m_error;
    std::atomic<uint64_t> _bandWidth{0};
    std::atomic<bool> m_stopping{false};
    bool m_reported = false;
    std::string m_queuedDirectory; // DataDirectory when the pass handed it to the slots
    std::mutex m_claimLock;        // one claim at a time
    std::mutex m_runLock;          // held by the thread carrying out a run, for the whole run
    uint64_t m_run = 0;            // the latest claimed run (m_runLock)
    std::string m_dataDirectory;   // of the latest claimed run (m_runLock)
    double m_stallLimit = 0;       // of the latest claimed run (m_runLock)
    std::mutex m_sessionLock;
    HttpGet* m_session = nullptr; // the connection of the run going on (m_sessionLock)
    std::mutex m_threadLock;      // guards _thread
    std::thread _thread;          // runs started outside the slots (Start, Retry)
};

} // namespace kx
