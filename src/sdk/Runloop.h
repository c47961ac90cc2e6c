#pragma once

#include "platform/engine/Behaviour.h"
#include "src/sdk/RunloopObserver.h"

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <typeindex>
#include <unordered_map>

namespace kx {

// The main-thread queue of native SDK callbacks: observers appended from any thread run in
// arrival order, all of them in the first frame update after they arrived. The boot creates the
// one instance (Instance()) before any callback can come; once it has been destroyed every later
// Add is dropped.
class Runloop : public engine::Behaviour {
public:
    using ObserverPtr = std::shared_ptr<RunloopObserver>;

    static inline int MaxRecycle = 64;

    // The instance; on the main thread it is created when missing (an object "Runloop", below
    // "GameManager" when that exists). Other threads only read it: null when there is none.
    static Runloop* Instance();
    // Any thread. Ignores a null observer and everything after the run-loop's destruction.
    static void Add(ObserverPtr observer);
    // A spare observer of type T when one was recycled, else a new one. Any thread.
    template <class T> static std::shared_ptr<T> Create();

    // Any thread.
    void AddObserver(ObserverPtr observer);
    // The oldest queued observer, or null. Any thread.
    ObserverPtr Pop();
    // The oldest spare observer of that runtime type, or null. Any thread.
    ObserverPtr CreateObserverFromRecycle(std::type_index type);
    // Resets and keeps the observer for reuse unless MaxRecycle of its type are kept already.
    void RecycleObserver(ObserverPtr observer);

    static bool isDestroyed() { return s_isDestroy.load(); }
    // How many observers wait for the next frame. Any thread.
    std::size_t queuedCount() {
        std::lock_guard lock(m_lock);
        return m_queue.size();
    }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    // Guards s_instance against destruction while another thread appends.
    static inline std::mutex s_instanceLock;
    static inline Runloop* s_instance = nullptr;
    static inline std::atomic<bool> s_isDestroy{false};

    std::mutex m_lock;
    std::deque<ObserverPtr> m_queue;
    std::unordered_map<std::type_index, std::deque<ObserverPtr>> m_recycleDict;
};

template <class T> std::shared_ptr<T> Runloop::Create() {
    static_assert(std::is_base_of_v<RunloopObserver, T>, "Create makes run-loop observers");
    {
        std::lock_guard lock(s_instanceLock);
        if (s_instance) {
            if (ObserverPtr spare = s_instance->CreateObserverFromRecycle(typeid(T)))
                return std::static_pointer_cast<T>(spare);
        }
    }
    return std::make_shared<T>();
}

} // namespace kx
