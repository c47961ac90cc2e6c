#pragma once
// Where the engine's time comes from. The engine reads its clock once per Tick for frame time,
// and on every Time::realtimeSinceStartup() call.
#include <atomic>

namespace kx::engine {

class Clock {
public:
    virtual ~Clock();
    // Monotonic seconds from an arbitrary origin. Must be safe to call from any thread.
    virtual double Now() const = 0;
};

class RealClock final : public Clock {
public:
    double Now() const override;
};

// Time moves only when a test says so.
class ManualClock final : public Clock {
public:
    explicit ManualClock(double start = 0) : m_now(start) {}
    double Now() const override { return m_now.load(); }
    void Advance(double seconds) { m_now.store(m_now.load() + seconds); }
    void Set(double now) { m_now.store(now); }

private:
    std::atomic<double> m_now;
};

} // namespace kx::engine
