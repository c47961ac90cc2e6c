#pragma once
// A background worker for slow jobs (the facade's "ThreadManager"). Jobs run one after another
// on its own thread in the order they were added; each job's completion then runs on the main
// thread through the dispatcher, also after a job that threw (the exception is logged). Jobs not
// started when the manager is destroyed are dropped; a running one is waited for.
#include "platform/engine/Behaviour.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string_view>
#include <thread>

namespace kx::framework {

class ThreadManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "ThreadManager";

    ~ThreadManager() override;

    // Any thread.
    void AddEvent(std::function<void()> work, std::function<void()> completed = {});
    std::size_t pendingCount() const;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> completed;
    };
    void Run();
    void Stop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_jobs;
    bool m_stopping = false;
    std::thread m_worker;
};

} // namespace kx::framework
