/*
 * Keeps each frame task in a numbered slot and resumes its coroutine when the wait it asked for
 * has ended. Start runs a task up to its first wait; Suspend then records the wait in the slot and
 * queues an Entry. BeginFrame moves queued entries to m_due, and RunFramePass sorts them by kind
 * and resumes those whose wait is over, while end-of-frame waits have their own list and pass. An
 * Entry carries the slot's generation, which Free raises, so entries left behind by finished or
 * stopped tasks are skipped.
 */
#include "platform/engine/detail/TaskScheduler.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/RunLogged.h"
#include "platform/engine/detail/TimeState.h"
#include "platform/engine/detail/World.h"

#include <algorithm>
#include <cassert>
#include <string>

namespace kx::engine {

Waitable::~Waitable() = default;

namespace detail {

namespace {
// The standard heap functions put the greatest element in front, so ordering by "later" puts the
// earliest deadline there. Equal deadlines fall back to sequence: of two waits ending at 2.0 with
// sequences 5 and 6, 5 comes out first.
bool Later(const auto& a, const auto& b) {
    return a.deadline != b.deadline ? a.deadline > b.deadline : a.sequence > b.sequence;
}
} // namespace

// Promises and handles store the slot index plus one, so 0 can mean "not started".
void Suspend(TaskPromiseBase& promise, std::coroutine_handle<> leaf, WaitRequest request) {
    assert(promise.slot != 0 && "a frame task waited before it was started");
    TaskScheduler::Get().Suspend(promise.slot - 1, leaf, std::move(request));
}

TaskScheduler& TaskScheduler::Get() {
    static TaskScheduler* scheduler = new TaskScheduler();
    return *scheduler;
}

// Runs the task synchronously up to its first wait. A task that finishes without waiting is
// already freed on return, so its handle no longer counts as running.
TaskHandle TaskScheduler::Start(Behaviour& owner, FrameTask task) {
    KX_ASSERT_MAIN_THREAD();
    if (!task.valid() || task.done()) return {};
    if (owner.dying() || owner.destroyed() || !owner.gameObject()->activeInHierarchy()) {
        Debug::LogError("Frame task couldn't be started because the game object '" + owner.name() +
                        "' is inactive or destroyed");
        return {};
    }
    uint32_t index;
    if (!m_free.empty()) {
        index = m_free.back();
        m_free.pop_back();
    } else {
        index = static_cast<uint32_t>(m_slots.size());
        m_slots.emplace_back();
    }
    Slot& slot = m_slots[index];
    slot.root = task.Release();
    slot.root.promise().slot = index + 1;
    slot.leaf = slot.root;
    slot.owner = &owner;
    slot.live = true;
    slot.stopRequested = false;
    owner.m_tasks.push_back(index + 1);
    // Built before Resume, which may free the slot and raise its generation, or grow m_slots and
    // leave `slot` dangling.
    TaskHandle handle{index + 1, slot.generation};
    Resume(index);
    return handle;
}

void TaskScheduler::Suspend(uint32_t index, std::coroutine_handle<> leaf, WaitRequest request) {
    Slot& slot = m_slots[index];
    slot.leaf = leaf;
    slot.wait = request.kind;
    Entry entry{index, slot.generation};
    switch (request.kind) {
    // Skips m_incoming, so this wait can end in the frame it began.
    case WaitKind::EndOfFrame:
        m_endOfFrame.push_back(entry);
        return;
    case WaitKind::ScaledTime:
        // The deadline counts from the moment of the wait, not from when Merge files it: 0.5
        // seconds asked at time 10.0 ends at 10.5.
        slot.deadline = Times().time + request.seconds;
        break;
    case WaitKind::RealTime:
        slot.deadline = Times().Realtime() + request.seconds;
        break;
    case WaitKind::Predicate:
        slot.predicate = std::move(request.predicate);
        break;
    case WaitKind::Waitable:
        slot.waitable = std::move(request.waitable);
        break;
    case WaitKind::NextFrame:
        break;
    }
    // Entries here are out of reach of the frame pass until the next BeginFrame, so even a wait of
    // zero seconds lasts into a later frame.
    m_incoming.push_back(entry);
}

// While `running` is set, Stop, StopAll and Clear leave the coroutine frame alone, because
// destroying a coroutine that is executing is undefined behaviour. A stop requested meanwhile is
// carried out here once control returns.
void TaskScheduler::Resume(uint32_t index) {
    m_slots[index].running = true;
    m_slots[index].predicate = nullptr;
    m_slots[index].waitable.reset();
    m_slots[index].leaf.resume();
    Slot& slot = m_slots[index]; // the vector may have grown meanwhile
    slot.running = false;
    if (slot.root.done()) {
        if (auto e = slot.root.promise().exception) Debug::LogException(e);
        Free(index);
    } else if (slot.stopRequested) {
        Free(index);
    }
}

// The generation survives the slot's reset, raised by one: after 3 becomes 4, handles and queued
// entries holding 3 no longer match, even when the slot is reused. The owner's list is updated
// first, while the slot still knows its owner.
void TaskScheduler::Free(uint32_t index) {
    Slot& slot = m_slots[index];
    FrameTask::Handle root = slot.root;
    if (slot.owner) std::erase(slot.owner->m_tasks, index + 1);
    const uint32_t generation = slot.generation + 1;
    slot = Slot();
    slot.generation = generation;
    m_free.push_back(index);
    // Last: the frame's destructors may start or stop other tasks.
    root.destroy();
}

void TaskScheduler::Stop(Behaviour& owner, TaskHandle handle) {
    if (!IsRunning(owner, handle)) return;
    uint32_t index = handle.slot - 1;
    if (m_slots[index].running) {
        m_slots[index].stopRequested = true;
    } else {
        Free(index);
    }
}

// Each round takes the last number off m_tasks, through Free or the pop below, so the loop ends.
// The list is read afresh each time because destructors run by Free may change it.
void TaskScheduler::StopAll(Behaviour& owner) {
    while (!owner.m_tasks.empty()) {
        uint32_t index = owner.m_tasks.back() - 1;
        if (m_slots[index].running) {
            m_slots[index].stopRequested = true;
            // The owner may be gone by the time the running task returns to Resume; Free skips the
            // owner's list when this is null.
            m_slots[index].owner = nullptr;
            owner.m_tasks.pop_back();
        } else {
            Free(index);
        }
    }
}

bool TaskScheduler::IsRunning(const Behaviour& owner, TaskHandle handle) const {
    if (!handle.valid() || handle.slot > m_slots.size()) return false;
    const Slot& slot = m_slots[handle.slot - 1];
    return slot.live && slot.generation == handle.generation && slot.owner == &owner && !slot.stopRequested;
}

// Sequence numbers are given in the order the waits began, which is what makes equal deadlines
// resume in that order.
void TaskScheduler::Merge() {
    for (Entry e : m_due) {
        if (!Current(e)) continue;
        Slot& slot = m_slots[e.index];
        switch (slot.wait) {
        case WaitKind::NextFrame:
            m_nextFrame.push_back(e);
            break;
        case WaitKind::ScaledTime:
        case WaitKind::RealTime: {
            auto& heap = slot.wait == WaitKind::ScaledTime ? m_scaled : m_realtime;
            heap.push_back({slot.deadline, ++m_sequence, e});
            std::push_heap(heap.begin(), heap.end(), [](auto& a, auto& b) { return Later(a, b); });
            break;
        }
        case WaitKind::Predicate:
        case WaitKind::Waitable:
            m_polled.push_back(e);
            break;
        case WaitKind::EndOfFrame:
            break;
        }
    }
    m_due.clear();
    // Stopped tasks leave entries in the heaps until their deadline; drop them when they pile up.
    for (auto* heap : {&m_scaled, &m_realtime}) {
        // With 10 live tasks, a heap is swept once it holds more than 84 entries, so the cost of a
        // sweep is spread over many stopped waits.
        if (heap->size() <= 2 * liveCount() + 64) continue;
        std::erase_if(*heap, [this](const Timed& t) { return !Current(t.entry); });
        // Erasing from the middle breaks the heap order, so it is rebuilt.
        std::make_heap(heap->begin(), heap->end(), [](auto& a, auto& b) { return Later(a, b); });
    }
}

// Resumes next-frame waits first, then scaled time, real time and polled waits. Current is checked
// just before each resume because a task resumed earlier in the pass may have stopped a later one.
void TaskScheduler::RunFramePass() {
    KX_ASSERT_MAIN_THREAD();
    Merge();
    m_scratch.swap(m_nextFrame);
    for (Entry e : m_scratch)
        if (Current(e)) Resume(e.index);
    m_scratch.clear();
    RunDueTimed(m_scaled, Times().time);
    RunDueTimed(m_realtime, Times().Realtime());
    RunPolled();
}

// Entries due at `now` leave the heap before their task runs. A task that waits again goes to
// m_incoming instead of this heap, so the loop ends even if it keeps asking for zero seconds.
void TaskScheduler::RunDueTimed(std::vector<Timed>& heap, double now) {
    auto later = [](auto& a, auto& b) { return Later(a, b); };
    while (!heap.empty() && heap.front().deadline <= now) {
        Entry e = heap.front().entry;
        std::pop_heap(heap.begin(), heap.end(), later);
        heap.pop_back();
        if (Current(e)) Resume(e.index);
    }
}

// A predicate ends the wait by returning true, a Waitable by returning false from KeepWaiting. If
// neither is set, the wait counts as ended.
bool TaskScheduler::WaitEnded(uint32_t index) {
    Slot& slot = m_slots[index];
    bool ended = false;
    const bool asked = RunLogged([&] {
        ended = slot.wait == WaitKind::Predicate ? !slot.predicate || slot.predicate()
                                                 : !slot.waitable || !slot.waitable->KeepWaiting();
    });
    if (!asked) Free(index); // a wait that throws ends its task
    return asked && ended;
}

void TaskScheduler::RunPolled() {
    // Entries are taken out before resuming: a resumed task may wait again (into m_incoming).
    m_scratch.swap(m_polled);
    for (Entry e : m_scratch) {
        if (!Current(e)) continue;
        // Current is asked again after the poll, since WaitEnded frees a task whose wait threw and
        // its entry must not be queued again.
        if (WaitEnded(e.index)) {
            if (Current(e)) Resume(e.index);
        } else if (Current(e)) {
            m_polled.push_back(e);
        }
    }
    m_scratch.clear();
}

// A task that waits for the end of frame again during this pass lands in the emptied m_endOfFrame,
// and so runs in the next pass, not this one.
void TaskScheduler::RunEndOfFramePass() {
    m_scratch.swap(m_endOfFrame);
    for (Entry e : m_scratch)
        if (Current(e)) Resume(e.index);
    m_scratch.clear();
}

// Appends instead of swapping, so entries still in m_due because no frame pass ran since the last
// call are kept.
void TaskScheduler::BeginFrame() {
    m_due.insert(m_due.end(), m_incoming.begin(), m_incoming.end());
    m_incoming.clear();
}

// A task that is executing during the call is left alive, as its frame is still in use. The size
// is read on each round because destructors run by Free may add slots.
void TaskScheduler::Clear() {
    for (uint32_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].live && !m_slots[i].running) Free(i);
    m_incoming.clear();
    m_due.clear();
    m_nextFrame.clear();
    m_endOfFrame.clear();
    m_scaled.clear();
    m_realtime.clear();
    m_polled.clear();
}

} // namespace detail
} // namespace kx::engine
