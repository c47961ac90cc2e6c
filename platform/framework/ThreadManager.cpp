/*
 * Runs queued jobs on one worker thread, started in Awake. The mutex guards the queue and the stop
 * flag, and the condition variable wakes the worker when either changes.
 */
#include "platform/framework/ThreadManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/MainThreadDispatcher.h"
#include "platform/engine/RunLogged.h"

namespace kx::framework {

void ThreadManager::Awake() {
    m_worker = std::thread(&ThreadManager::Run, this);
}

ThreadManager::~ThreadManager() {
    Stop();
}

void ThreadManager::AddEvent(std::function<void()> work, std::function<void()> completed) {
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        m_jobs.push_back(Job{std::move(work), std::move(completed)});
    }
    m_wake.notify_one();
}

std::size_t ThreadManager::pendingCount() const {
    std::lock_guard lock(m_mutex);
    return m_jobs.size();
}

void ThreadManager::OnDestroy() {
    Stop();
}

// Reached from both OnDestroy and the destructor; joinable() makes the second call harmless. The
// lock must be released before the join, because the worker needs it to see the flag.
void ThreadManager::Stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_one();
    if (m_worker.joinable()) m_worker.join();
}

void ThreadManager::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) return;
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs without the lock, so other threads can add jobs meanwhile.
        if (job.work) engine::RunLogged(job.work);
        if (job.completed) engine::MainThreadDispatcher::Enqueue(std::move(job.completed));
    }
}

} // namespace kx::framework
