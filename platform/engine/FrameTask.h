#pragma once
// Frame tasks: C++20 coroutines driven by the frame loop and owned by a Behaviour.
//
//   FrameTask Blink(Behaviour& self) {          // or a member function
//       co_await WaitForSecondsRealtime(1.5f);
//       co_await NextFrame();
//       co_await LoadSomething();               // another FrameTask: runs nested, resumes here when done
//       co_await operation;                     // std::shared_ptr<T>, T derived from Waitable
//   }
//   StartTask(Blink(*this));
//
// StartTask runs the task at once up to its first wait. Waits end no earlier than the next
// frame's task pass (end-of-frame waits: at the end of the current frame). Scaled waits follow
// Time::time (frozen by time scale 0); real-time waits follow Time::unscaledTime. A task stops
// when it returns, when its owner is destroyed or its object deactivated (disabling the
// component alone does not stop it), or on StopTask/StopAllTasks. A stopped task's coroutine
// frame is destroyed (locals run their destructors) and it never resumes. An exception escaping
// a task is logged at exception level and ends that task. Only the awaitables below may be
// awaited inside a frame task. Pass state as parameters (they are copied into the coroutine
// frame); a capturing lambda used as a coroutine leaves its captures behind when it returns.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kx::engine {

// Anything that finishes later; a frame task waiting on it resumes once KeepWaiting() is false.
// Polled once per frame on the main thread.
class Waitable {
public:
    virtual ~Waitable();
    virtual bool KeepWaiting() = 0;
};

struct NextFrame {};
struct WaitForEndOfFrame {};
struct WaitForSeconds {
    explicit WaitForSeconds(float s) : seconds(s) {}
    float seconds;
};
struct WaitForSecondsRealtime {
    explicit WaitForSecondsRealtime(float s) : seconds(s) {}
    float seconds;
};
// Resumes on the first frame where the predicate is true (checked each frame's task pass).
struct WaitUntil {
    explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitWhile {
    explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
    std::function<bool()> predicate;
};
struct WaitFor {
    explicit WaitFor(std::shared_ptr<Waitable> w) : waitable(std::move(w)) {}
    std::shared_ptr<Waitable> waitable;
};

// Identifies a started task; a default one is invalid.
struct TaskHandle {
    uint32_t slot = 0; // index + 1
    uint32_t generation = 0;
    bool valid() const { return slot != 0; }
    friend bool operator==(TaskHandle, TaskHandle) = default;
};

class FrameTask;

namespace detail {

enum class WaitKind : uint8_t { NextFrame, EndOfFrame, ScaledTime, RealTime, Predicate, Waitable };

struct WaitRequest {
    WaitKind kind = WaitKind::NextFrame;
    double seconds = 0;
    std::function<bool()> predicate;
    std::shared_ptr<Waitable> waitable;

    static WaitRequest Timed(WaitKind kind, double seconds) {
        WaitRequest r;
        r.kind = kind;
        r.seconds = seconds;
        return r;
    }
    static WaitRequest Until(std::function<bool()> predicate) {
        WaitRequest r;
        r.kind = WaitKind::Predicate;
        r.predicate = std::move(predicate);
        return r;
    }
    static WaitRequest On(std::shared_ptr<Waitable> waitable) {
        WaitRequest r;
        r.kind = WaitKind::Waitable;
        r.waitable = std::move(waitable);
        return r;
    }
};

struct TaskPromiseBase {
    uint32_t slot = 0; // the scheduler slot of the outermost task (index + 1); 0 until started
    std::coroutine_handle<> continuation; // the task awaiting this one, when nested
    std::exception_ptr exception;
};

// Records what the innermost running coroutine waits for; implemented by the scheduler.
void Suspend(TaskPromiseBase& promise, std::coroutine_handle<> leaf, WaitRequest request);

template <class Promise> struct WaitAwaiter {
    WaitRequest request;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Promise> h) { Suspend(h.promise(), h, std::move(request)); }
    void await_resume() const noexcept {}
};

template <class Promise> struct NestedAwaiter;

} // namespace detail

class FrameTask {
public:
    struct promise_type : detail::TaskPromiseBase {
        FrameTask get_return_object() {
            return FrameTask(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct Final {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                    auto next = h.promise().continuation;
                    return next ? next : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return Final{};
        }
        void return_void() {}
        void unhandled_exception() { exception = std::current_exception(); }

        using Wait = detail::WaitAwaiter<promise_type>;
        using Request = detail::WaitRequest;
        Wait await_transform(NextFrame) { return {Request::Timed(detail::WaitKind::NextFrame, 0)}; }
        Wait await_transform(WaitForEndOfFrame) { return {Request::Timed(detail::WaitKind::EndOfFrame, 0)}; }
        Wait await_transform(WaitForSeconds w) {
            return {Request::Timed(detail::WaitKind::ScaledTime, w.seconds)};
        }
        Wait await_transform(WaitForSecondsRealtime w) {
            return {Request::Timed(detail::WaitKind::RealTime, w.seconds)};
        }
        Wait await_transform(WaitUntil w) { return {Request::Until(std::move(w.predicate))}; }
        Wait await_transform(WaitWhile w) {
            return {Request::Until([p = std::move(w.predicate)] { return !p(); })};
        }
        Wait await_transform(WaitFor w) { return {Request::On(std::move(w.waitable))}; }
        template <class T>
        requires std::is_base_of_v<Waitable, T> Wait await_transform(std::shared_ptr<T> w) {
            return {Request::On(std::move(w))};
        }
        detail::NestedAwaiter<promise_type> await_transform(FrameTask&& child);
    };
    using Handle = std::coroutine_handle<promise_type>;

    FrameTask() = default;
    FrameTask(FrameTask&& other) noexcept : m_handle(std::exchange(other.m_handle, {})) {}
    FrameTask& operator=(FrameTask&& other) noexcept {
        if (this != &other) {
            Reset();
            m_handle = std::exchange(other.m_handle, {});
        }
        return *this;
    }
    ~FrameTask() { Reset(); }

    bool valid() const { return static_cast<bool>(m_handle); }
    bool done() const { return !m_handle || m_handle.done(); }
    // Hands the coroutine frame to a new owner (the scheduler).
    Handle Release() { return std::exchange(m_handle, {}); }

private:
    explicit FrameTask(Handle h) : m_handle(h) {}
    void Reset() {
        if (m_handle) std::exchange(m_handle, {}).destroy();
    }
    template <class P> friend struct detail::NestedAwaiter;
    Handle m_handle;
};

namespace detail {

// Runs the child inside the awaiting task; the awaiting task resumes right when the child
// returns (an exception of the child is rethrown in the awaiting task).
template <class Promise> struct NestedAwaiter {
    FrameTask child;
    bool await_ready() const noexcept { return child.done(); }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) noexcept {
        auto& p = child.m_handle.promise();
        p.slot = parent.promise().slot;
        p.continuation = parent;
        return child.m_handle;
    }
    void await_resume() {
        if (child.m_handle && child.m_handle.promise().exception)
            std::rethrow_exception(child.m_handle.promise().exception);
    }
};

} // namespace detail

inline detail::NestedAwaiter<FrameTask::promise_type>
FrameTask::promise_type::await_transform(FrameTask&& child) {
    return {std::move(child)};
}

} // namespace kx::engine
