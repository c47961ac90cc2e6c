#pragma once

namespace kx {

// One item of the run-loop's queue: queued from any thread, operated on the main thread. A
// subclass that sets `recycle` is reset and kept for reuse after it has run.
class RunloopObserver {
public:
    virtual ~RunloopObserver() = default;

    bool recycle = false;

    virtual void Operate() {}
    virtual void Reset() {}
};

} // namespace kx
