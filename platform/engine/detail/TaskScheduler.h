#pragma once
// Runs frame tasks: owns their coroutine frames and resumes them when their waits end.
// Internal to platform/engine.
#include "platform/engine/Behaviour.h"
#include "platform/engine/FrameTask.h"

#include <coroutine>
#include <cstdint>
#include <vector>

namespace kx::engine::detail {

class TaskScheduler {
public:
    static TaskScheduler& Get();

    TaskHandle Start(Behaviour& owner, FrameTask task);
    void Stop(Behaviour& owner, TaskHandle handle);
    void StopAll(Behaviour& owner);
    bool IsRunning(const Behaviour& owner, TaskHandle handle) const;
    void Suspend(uint32_t slot, std::coroutine_handle<> leaf, WaitRequest request);

    // Engine::Tick step 7: waits that began before this frame and have ended.
    void RunFramePass();
    // Engine::Tick step 11.
    void RunEndOfFramePass();
    // Engine::Tick step 1: waits begun before this frame become due.
    void BeginFrame();
    // Destroys every task (Engine::Reset).
    void Clear();
    std::size_t liveCount() const { return m_slots.size() - m_free.size(); }

private:
    struct Slot {
        FrameTask::Handle root;
        std::coroutine_handle<> leaf; // innermost suspended coroutine
        Behaviour* owner = nullptr;
        uint32_t generation = 0;
        bool live = false;
        bool running = false;
        bool stopRequested = false;
        WaitKind wait = WaitKind::NextFrame;
        double deadline = 0;
        std::function<bool()> predicate;
        std::shared_ptr<Waitable> waitable;
    };
    struct Entry {
        uint32_t index;
        uint32_t generation;
    };
    struct Timed {
        double deadline;
        uint64_t sequence;
        Entry entry;
    };

    TaskScheduler() = default;
    bool Current(Entry e) const {
        return m_slots[e.index].live && m_slots[e.index].generation == e.generation;
    }
    void Resume(uint32_t index);
    void Free(uint32_t index);
    void Merge();
    void RunDueTimed(std::vector<Timed>& heap, double now);
    void RunPolled();
    bool WaitEnded(uint32_t index);

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
    std::vector<Entry> m_incoming; // waits begun since this frame began (all but end-of-frame)
    std::vector<Entry> m_due;      // waits begun before this frame, not yet sorted in
    std::vector<Entry> m_nextFrame;
    std::vector<Entry> m_endOfFrame;
    std::vector<Entry> m_scratch;
    std::vector<Timed> m_scaled; // min-heaps by (deadline, sequence)
    std::vector<Timed> m_realtime;
    std::vector<Entry> m_polled;
    uint64_t m_sequence = 0;
};

} // namespace kx::engine::detail
