/*
 * Hands posted jobs to a fixed set of threads that sleep on one condition variable; Post, Run and
 * the destructor share the queue under m_mutex.
 */
#include "platform/engine/content/WorkerPool.h"

#include <algorithm>

namespace kx::engine {

WorkerPool& WorkerPool::Shared() {
    // hardware_concurrency may return 0, which is raised to 2; eight cores give 4.
    static WorkerPool pool(static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 2u, 4u)));
    return pool;
}

WorkerPool::WorkerPool(int threads) {
    for (int i = 0; i < threads; ++i)
        m_threads.emplace_back([this] { Run(); });
}

WorkerPool::~WorkerPool() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    for (std::thread& t : m_threads)
        t.join();
}

void WorkerPool::Post(std::function<void()> job) {
    {
        std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs outside the lock, so other threads can take jobs and a job may Post.
        job();
    }
}

} // namespace kx::engine
