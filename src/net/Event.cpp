#include "src/net/Event.h"

#include "platform/engine/RunLogged.h"
#include "src/net/Dbg.h"

#include <cxxabi.h>

#include <list>
#include <map>
#include <mutex>
#include <typeinfo>

namespace kx {
namespace {

struct Pair {
    EventReceiver* obj = nullptr;
    std::string funcname;
    const EventMethod* method = nullptr;
};

struct EventObj {
    Pair info;
    std::shared_ptr<const EventArgList> args;
    uint64_t serial = 0;
};

// One queue: registrations, fired and running events, all under one lock.
struct Queue {
    explicit Queue(const char* name) : processName(name) {}

    const char* processName;
    std::mutex lock;
    std::map<std::string, std::vector<Pair>, std::less<>> events;
    std::list<EventObj> firedEvents;
    std::list<EventObj> doingEvents;
    uint64_t nextSerial = 0;

    bool Register(const std::string& name, EventReceiver* obj, const std::string& funcname) {
        Deregister(name, obj, funcname);
        const EventMethod* method = obj ? obj->GetEventMethods().Find(funcname) : nullptr;
        if (!method) {
            Dbg::DEBUG_MSG("Event::register: " + (obj ? obj->ToString() : std::string("null")) +
                           " not found method[" + funcname + "]");
            return false;
        }
        std::lock_guard guard(lock);
        events[name].push_back(Pair{obj, funcname, method});
        return true;
    }

    void Deregister(const std::string& name, EventReceiver* obj, const std::string& funcname) {
        std::lock_guard guard(lock);
        auto found = events.find(name);
        if (found == events.end()) return;
        std::erase_if(found->second,
                      [&](const Pair& pair) { return pair.obj == obj && pair.funcname == funcname; });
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

    void Forget(EventReceiver* obj) {
        std::lock_guard guard(lock);
        DeregisterLocked(obj);
        auto isObj = [&](const EventObj& event) { return event.info.obj == obj; };
        firedEvents.remove_if(isObj);
        doingEvents.remove_if(isObj);
    }

    bool HasRegister(const std::string& name) {
        std::lock_guard guard(lock);
        return events.contains(name);
    }

    void Fire(const std::string& name, EventArgList args) {
        std::lock_guard guard(lock);
        auto found = events.find(name);
        if (found == events.end()) return;
        auto shared = std::make_shared<const EventArgList>(std::move(args));
        for (const Pair& pair : found->second)
            firedEvents.push_back(EventObj{pair, shared, nextSerial++});
    }

    void Process(const std::atomic<bool>* paused) {
        {
            std::lock_guard guard(lock);
            doingEvents.splice(doingEvents.end(), firedEvents);
        }
        while (!paused || !*paused) {
            EventObj event;
            {
                std::lock_guard guard(lock);
                if (doingEvents.empty()) break;
                event = doingEvents.front();
            }
            engine::RunLogged(engine::LogType::Error, {processName, event.info.funcname, "\n"},
                              [&] { (*event.info.method)(*event.info.obj, *event.args); },
                              {processName, event.info.funcname, "\nunknown error"});
            std::lock_guard guard(lock);
            doingEvents.remove_if([&](const EventObj& e) { return e.serial == event.serial; });
        }
    }

    void ClearFired() {
        std::lock_guard guard(lock);
        firedEvents.clear();
        doingEvents.clear();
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
