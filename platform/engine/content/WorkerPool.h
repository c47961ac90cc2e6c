#pragma once
// A small pool of background threads for content work (opening bundles, reading and decoding
// assets). Jobs run in the order posted; they must not touch engine objects.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kx::engine {

class WorkerPool {
public:
    // The pool the content system shares.
    static WorkerPool& Shared();

    explicit WorkerPool(int threads);
    // Waits for the running jobs; jobs not yet started are dropped.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Post(std::function<void()> job);

private:
    void Run();

    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_jobs;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace kx::engine
