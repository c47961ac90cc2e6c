#include "src/net/Event.h"

#include "platform/engine/RunLogged.h"
#include "src/net/Dbg.h"

#include <cxxabi.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <typeinfo>

namespace kx {
namespace {

// Handler names live as long as the process, so a queued event refers to its name without copying.
const std::string* InternName(const std::string& name) {
    static std::mutex lock;
    static auto* names = new std::set<std::string, std::less<>>();
    std::lock_guard guard(lock);
    return &*names->insert(name).first;
}

struct Pair {
    EventReceiver* obj = nullptr;
    const std::string* funcname = nullptr;
    const EventMethod* method = nullptr;
};

struct EventObj {
    Pair info;
    // The firing's arguments: its own when the name had one registration, shared by all of them
    // otherwise.
    EventArgList ownArgs;
    std::shared_ptr<const EventArgList> sharedArgs;
    uint64_t serial = 0;

    const EventArgList& args() const { return sharedArgs ? *sharedArgs : ownArgs; }
};

// The thread waiting for events to be fired, if any. Firing signals it only when one waits.
struct Wake {
    std::mutex lock;
    std::condition_variable fired;
    std::atomic<int> waiters{0};
};

Wake& TheWake() {
    static Wake* wake = new Wake();
    return *wake;
}

// After events were fired (their queue's `fired` flag set, outside the queue's lock).
void WakeWaiter() {
    Wake& wake = TheWake();
    if (wake.waiters.load() == 0) return;
    std::lock_guard guard(wake.lock);
    wake.fired.notify_all();
}

// One queue. Registrations and fired events live under the lock; the events being run belong to the
// thread that runs the queue, which takes the lock once per pass to collect what was fired (and
// again only when a receiver was forgotten or the queue cleared meanwhile). Collecting swaps the
// two lists, so in a steady flow neither side allocates for the lists themselves.
struct Queue {
    explicit Queue(const char* name) : processName(name) {}

    // Events fired before `serial` and aimed at `obj` (every event, for a null obj) are dropped.
    struct Drop {
        EventReceiver* obj = nullptr;
        uint64_t serial = 0;
    };

    const char* processName;
    std::mutex lock;
    std::map<std::string, std::vector<Pair>, std::less<>> events;
    std::vector<EventObj> firedEvents;
    uint64_t nextSerial = 0;
    std::vector<Drop> drops;
    std::atomic<uint64_t> dropCount{0};
    // Set when events were fired since the running thread last collected them.
    std::atomic<bool> fired{false};
    // Whether the running thread is inside a pass or holds events from an earlier one; drops are
    // recorded only then.
    std::atomic<bool> holding{false};
    // Only the running thread touches these. Events before doingHead have been taken.
    std::vector<EventObj> doingEvents;
    size_t doingHead = 0;
    uint64_t dropsSeen = 0;

    bool Doing() const { return doingHead < doingEvents.size(); }

    bool Register(const std::string& name, EventReceiver* obj, const std::string& funcname) {
        Deregister(name, obj, funcname);
        const EventMethod* method = obj ? obj->GetEventMethods().Find(funcname) : nullptr;
        if (!method) {
            Dbg::DEBUG_MSG("Event::register: " + (obj ? obj->ToString() : std::string("null")) +
                           " not found method[" + funcname + "]");
            return false;
        }
        const std::string* interned = InternName(funcname);
        std::lock_guard guard(lock);
        events[name].push_back(Pair{obj, interned, method});
        return true;
    }

    void Deregister(const std::string& name, EventReceiver* obj, const std::string& funcname) {
        std::lock_guard guard(lock);
        auto found = events.find(name);
        if (found == events.end()) return;
        std::erase_if(found->second,
                      [&](const Pair& pair) { return pair.obj == obj && *pair.funcname == funcname; });
        if (found->second.empty()) events.erase(found);
    }

    void Deregister(EventReceiver* obj) {
        std::lock_guard guard(lock);
        DeregisterLocked(obj);
    }

    void DeregisterLocked(EventReceiver* obj) {
        for (auto it = events.begin(); it != events.end();) {
            std::erase_if(it->second, [&](const Pair& pair) { return pair.obj == obj; });
            it = it->second.empty() ? events.erase(it) : std::next(it);
        }
    }

    // Under the lock.
    void DropLocked(EventReceiver* obj) {
        std::erase_if(firedEvents, [&](const EventObj& event) { return !obj || event.info.obj == obj; });
        if (!holding.load()) return;
        drops.push_back(Drop{obj, nextSerial});
        dropCount.fetch_add(1, std::memory_order_release);
    }

    void Forget(EventReceiver* obj) {
        std::lock_guard guard(lock);
        DeregisterLocked(obj);
        DropLocked(obj);
    }

    bool HasRegister(const std::string& name) {
        std::lock_guard guard(lock);
        return events.contains(name);
    }

    void Fire(const std::string& name, EventArgList args) {
        bool queued = false;
        {
            std::lock_guard guard(lock);
            queued = FireLocked(name, std::move(args));
        }
        if (queued) WakeWaiter();
    }

    // Several events of one name under one lock, in order; the waiter is woken once.
    void FireMany(const std::string& name, std::span<EventArgList> many) {
        if (many.empty()) return;
        bool queued = false;
        {
            std::lock_guard guard(lock);
            for (auto& args : many)
                queued = FireLocked(name, std::move(args)) || queued;
        }
        if (queued) WakeWaiter();
    }

    // Whether anything was queued.
    bool FireLocked(const std::string& name, EventArgList args) {
        auto found = events.find(name);
        if (found == events.end()) return false;
        const std::vector<Pair>& pairs = found->second;
        if (pairs.size() == 1) {
            firedEvents.push_back(EventObj{pairs.front(), std::move(args), nullptr, nextSerial++});
        } else {
            auto shared = std::make_shared<const EventArgList>(std::move(args));
            for (const Pair& pair : pairs)
                firedEvents.push_back(EventObj{pair, {}, shared, nextSerial++});
        }
        fired.store(true); // ordered before the look for a waiter
        return true;
    }

    // Applies the drops recorded since the last look to the events being run. Under the lock.
    void ApplyDropsLocked() {
        dropsSeen = dropCount.load(std::memory_order_relaxed);
        if (drops.empty()) return;
        auto kept = std::remove_if(doingEvents.begin() + static_cast<std::ptrdiff_t>(doingHead),
                                   doingEvents.end(), [&](const EventObj& event) {
                                       for (const Drop& drop : drops)
                                           if (event.serial < drop.serial &&
                                               (!drop.obj || drop.obj == event.info.obj))
                                               return true;
                                       return false;
                                   });
        doingEvents.erase(kept, doingEvents.end());
        drops.clear();
    }

    void Process(const std::atomic<bool>* paused) {
        // Nothing fired, nothing held: the pass takes no lock, so it never makes a firing thread wait.
        if (!fired.load(std::memory_order_acquire) && !Doing() &&
            dropCount.load(std::memory_order_acquire) == dropsSeen)
            return;
        {
            std::lock_guard guard(lock);
            fired.store(false, std::memory_order_relaxed);
            holding.store(true);
            ApplyDropsLocked();
            if (!Doing()) {
                // The emptied list goes back to the firing side with its capacity.
                doingEvents.clear();
                doingHead = 0;
                doingEvents.swap(firedEvents);
            } else {
                std::move(firedEvents.begin(), firedEvents.end(), std::back_inserter(doingEvents));
                firedEvents.clear();
            }
        }
        while (!paused || !*paused) {
            if (dropCount.load(std::memory_order_acquire) != dropsSeen) {
                std::lock_guard guard(lock);
                ApplyDropsLocked();
            }
            if (!Doing()) break;
            // Taken out first: the handler may run the queue again or drop what follows.
            EventObj event = std::move(doingEvents[doingHead++]);
            engine::RunLogged(engine::LogType::Error, {processName, *event.info.funcname, "\n"},
                              [&] { (*event.info.method)(*event.info.obj, event.args()); },
                              {processName, *event.info.funcname, "\nunknown error"});
        }
        if (!Doing()) {
            doingEvents.clear();
            doingHead = 0;
            holding.store(false);
        }
    }

    void ClearFired() {
        std::lock_guard guard(lock);
        DropLocked(nullptr);
    }

    void Clear() {
        std::lock_guard guard(lock);
        events.clear();
    }
};

// Never destroyed: receivers that outlive static destruction still deregister safely.
Queue& InQueue() {
    static Queue* queue = new Queue("Event::processInEvents: event=");
    return *queue;
}

Queue& OutQueue() {
    static Queue* queue = new Queue("Event::processOutEvents: event=");
    return *queue;
}

} // namespace

EventReceiver::~EventReceiver() {
    Event::Forget(this);
}

std::string EventReceiver::ToString() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    return status == 0 && demangled ? demangled.get() : mangled;
}

bool Event::registerIn(const std::string& name, EventReceiver* obj, const std::string& funcname) {
    return InQueue().Register(name, obj, funcname);
}
bool Event::registerOut(const std::string& name, EventReceiver* obj, const std::string& funcname) {
    return OutQueue().Register(name, obj, funcname);
}
void Event::deregisterIn(const std::string& name, EventReceiver* obj, const std::string& funcname) {
    InQueue().Deregister(name, obj, funcname);
}
void Event::deregisterOut(const std::string& name, EventReceiver* obj, const std::string& funcname) {
    OutQueue().Deregister(name, obj, funcname);
}
void Event::deregisterIn(EventReceiver* obj) {
    InQueue().Deregister(obj);
}
void Event::deregisterOut(EventReceiver* obj) {
    OutQueue().Deregister(obj);
}
bool Event::hasRegisterIn(const std::string& name) {
    return InQueue().HasRegister(name);
}
bool Event::hasRegisterOut(const std::string& name) {
    return OutQueue().HasRegister(name);
}
void Event::FireIn(const std::string& name, EventArgList args) {
    InQueue().Fire(name, std::move(args));
}
void Event::FireOut(const std::string& name, EventArgList args) {
    OutQueue().Fire(name, std::move(args));
}
void Event::FireOutMany(const std::string& name, std::vector<EventArgList> many) {
    OutQueue().FireMany(name, many);
}
void Event::FireOutMany(const std::string& name, std::span<EventArgList> many) {
    OutQueue().FireMany(name, many);
}
bool Event::WaitForFired(std::chrono::steady_clock::duration timeout) {
    auto ready = [] { return InQueue().fired.load() || OutQueue().fired.load(); };
    if (ready()) return true;
    Wake& wake = TheWake();
    std::unique_lock guard(wake.lock);
    wake.waiters.fetch_add(1); // ordered before the look at the queues
    bool fired = wake.fired.wait_for(guard, timeout, ready);
    wake.waiters.fetch_sub(1);
    return fired;
}
void Event::processInEvents() {
    InQueue().Process(nullptr);
}
void Event::processOutEvents() {
    OutQueue().Process(&_isPauseOut);
}

void Event::clearFiredEvents() {
    InQueue().ClearFired();
    OutQueue().ClearFired();
}

void Event::clear() {
    InQueue().Clear();
    OutQueue().Clear();
}

void Event::Forget(EventReceiver* obj) {
    InQueue().Forget(obj);
    OutQueue().Forget(obj);
}

} // namespace kx
