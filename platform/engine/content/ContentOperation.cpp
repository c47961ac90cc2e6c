#include "platform/engine/content/ContentOperation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/content/WorkerPool.h"

#include <vector>

namespace kx::engine {

namespace {

std::vector<std::weak_ptr<ContentOperation>>& Pending() {
    static std::vector<std::weak_ptr<ContentOperation>> pending;
    return pending;
}

void PollPending() {
    // Finalizing may start new operations; those are polled from the next frame on.
    auto snapshot = std::move(Pending());
    Pending().clear();
    for (auto& weak : snapshot) {
        auto op = weak.lock();
        if (op && !op->Poll()) Pending().push_back(std::move(weak));
    }
}

// Lives as long as the installed hook: Engine::Reset drops the hook, and with it this token.
std::weak_ptr<int> g_pumpInstalled;

// The pump is installed with the first operation after each engine reset: nothing has to
// register it, and an engine without content operations runs no hook for them.
void EnsurePump() {
    if (!g_pumpInstalled.expired()) return;
    auto token = std::make_shared<int>();
    g_pumpInstalled = token;
    Engine::Instance().AddFrameHook(FrameStage::BeforeUpdate, [token] { PollPending(); });
}

} // namespace

ContentOperation::~ContentOperation() = default;

void ContentOperation::Start(const std::shared_ptr<ContentOperation>& op, std::function<void()> work) {
    KX_ASSERT_MAIN_THREAD();
    op->m_work = std::move(work);
    op->m_state = State::Queued;
    op->m_workDone = false;
    op->m_finalized = false;
    EnsurePump();
    Pending().push_back(op);
    WorkerPool::Shared().Post([weak = std::weak_ptr<ContentOperation>(op)] {
        if (auto self = weak.lock()) self->RunWork();
    });
}

void ContentOperation::RunWork() {
    {
        std::lock_guard lock(m_mutex);
        if (m_state != State::Queued) return;
        m_state = State::Running;
    }
    m_work();
    {
        std::lock_guard lock(m_mutex);
        m_state = State::Ran;
        m_work = nullptr;
    }
    m_workDone.store(true, std::memory_order_release);
    m_ran.notify_all();
}

bool ContentOperation::Poll() {
    KX_ASSERT_MAIN_THREAD();
    if (!m_finalized && m_workDone.load(std::memory_order_acquire)) {
        m_finalized = true;
        Finalize();
    }
    return isDone();
}

void ContentOperation::Complete() {
    RunWork(); // does nothing when a worker has it or it ran
    {
        std::unique_lock lock(m_mutex);
        m_ran.wait(lock, [this] { return m_state == State::Ran; });
    }
    Poll();
}

} // namespace kx::engine
