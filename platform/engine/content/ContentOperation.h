#pragma once
// Base of the content system's asynchronous operations (bundle opens, asset loads): background
// work whose result the main thread takes over. The work's result is taken over when anyone
// polls the operation (a frame task waiting on it, isDone via Poll) and, for everyone else, by
// a frame hook at the start of every frame, so OnCompleted callbacks always run on the main
// thread in the frame the work ended (or the next one).
#include "platform/engine/AsyncOperation.h"

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

namespace kx::engine {

class ContentOperation : public AsyncOperation {
public:
    ~ContentOperation() override;
    // Takes the background result over if it is ready; true once finished. Main thread.
    bool Poll();
    bool KeepWaiting() override { return !Poll(); }

    // For the code that runs the operation. Runs `work` on the content workers (or inline on the main thread
    // when Complete needs it before a worker took it); Finalize then runs on the main thread.
    static void Start(const std::shared_ptr<ContentOperation>& op, std::function<void()> work);

protected:
    ContentOperation() = default;
    // Blocks until the work has run (running it here when no worker has started it), then
    // finalizes. Main thread.
    void Complete();
    // Main thread, once, after the work: make engine objects, then call Finish.
    virtual void Finalize() = 0;

private:
    enum class State { Queued, Running, Ran };
    void RunWork();

    std::mutex m_mutex;
    std::condition_variable m_ran;
    State m_state = State::Ran;
    std::function<void()> m_work;
    std::atomic<bool> m_workDone{true};
    bool m_finalized = true; // until work is started
};

} // namespace kx::engine
