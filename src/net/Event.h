#pragma once

#include "src/net/JsonValue.h"

#include "platform/engine/Exceptions.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace kx {

// One argument of a fired event.
using EventValue = std::variant<std::monostate, bool, int32_t, double, std::string, JsonPtr>;
using EventArgList = std::vector<EventValue>;

class EventReceiver;
using EventMethod = std::function<void(EventReceiver&, const EventArgList&)>;

// The handlers a class offers by name. Arguments are unpacked by the member's parameter types; a
// member taking `const EventArgList&` receives the arguments as fired.
class EventMethodTable {
public:
    template <typename T, typename... Params>
    EventMethodTable& Add(std::string name, void (T::*member)(Params...)) {
        m_methods.emplace_back(std::move(name), [member](EventReceiver& receiver, const EventArgList& args) {
            Invoke(static_cast<T&>(receiver), member, args, std::index_sequence_for<Params...>{});
        });
        return *this;
    }

    const EventMethod* Find(std::string_view name) const {
        for (const auto& [methodName, method] : m_methods) {
            if (methodName == name) return &method;
        }
        return nullptr;
    }

private:
    template <typename T, typename... Params, size_t... I>
    static void Invoke(T& target, void (T::*member)(Params...), const EventArgList& args,
                       std::index_sequence<I...>) {
        if constexpr (sizeof...(Params) == 1 && (std::is_same_v<std::decay_t<Params>, EventArgList> && ...)) {
            (target.*member)(args);
        } else {
            if (args.size() != sizeof...(Params)) throw ArgumentException("Parameter count mismatch.");
            (target.*member)(std::get<std::decay_t<Params>>(args[I])...);
        }
    }

    std::vector<std::pair<std::string, EventMethod>> m_methods;
};

// Base of every object that handles queued events. Destroying it drops its registrations and the
// events queued for it, so a queue never calls into a dead object.
class EventReceiver {
public:
    EventReceiver() = default;
    EventReceiver(const EventReceiver&) = delete;
    EventReceiver& operator=(const EventReceiver&) = delete;
    virtual ~EventReceiver();

    virtual const EventMethodTable& GetEventMethods() const = 0;
    // The object's text in log lines.
    virtual std::string ToString() const;
};

// Two static named-event queues: any thread fires, the main thread runs them once per frame.
class Event {
public:
    static bool registerIn(const std::string& name, EventReceiver* obj, const std::string& funcname);
    static bool registerOut(const std::string& name, EventReceiver* obj, const std::string& funcname);
    static void deregisterIn(const std::string& name, EventReceiver* obj, const std::string& funcname);
    static void deregisterOut(const std::string& name, EventReceiver* obj, const std::string& funcname);
    static void deregisterIn(EventReceiver* obj);
    static void deregisterOut(EventReceiver* obj);
    static bool hasRegisterIn(const std::string& name);
    static bool hasRegisterOut(const std::string& name);

    template <typename... Args> static void fireIn(const std::string& name, Args&&... args) {
        FireIn(name, EventArgList{EventValue(std::forward<Args>(args))...});
    }
    template <typename... Args> static void fireOut(const std::string& name, Args&&... args) {
        FireOut(name, EventArgList{EventValue(std::forward<Args>(args))...});
    }
    template <typename... Args> static void fireAll(const std::string& name, Args&&... args) {
        EventArgList list{EventValue(std::forward<Args>(args))...};
        FireIn(name, list);
        FireOut(name, std::move(list));
    }
    static void FireIn(const std::string& name, EventArgList args);
    static void FireOut(const std::string& name, EventArgList args);
    // Several events of one name at once, in order: one hand-over for a burst. The span's
    // argument lists are moved from; the caller may reuse its storage.
    static void FireOutMany(const std::string& name, std::vector<EventArgList> many);
    static void FireOutMany(const std::string& name, std::span<EventArgList> many);

    // Blocks until an event is fired on either queue (or at once when one waits to be collected),
    // at most `timeout`; returns whether one was. For a frame loop with nothing else to do between
    // frames: firing wakes a thread only while one waits here. Events held back by pause() do not
    // count.
    static bool WaitForFired(std::chrono::steady_clock::duration timeout);

    static void processInEvents();
    static void processOutEvents();

    static void clearFiredEvents();
    static void clear();

    static void pause() { _isPauseOut = true; }
    static void resume() { _isPauseOut = false; }
    static bool isPause() { return _isPauseOut; }

private:
    friend class EventReceiver;
    static void Forget(EventReceiver* obj);

    static inline std::atomic<bool> _isPauseOut{false};
};

} // namespace kx
