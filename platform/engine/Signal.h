#pragma once
// A main-thread event with connect/disconnect by id. Handlers may connect or disconnect
// handlers (themselves included) while the event is being emitted; a handler connected during
// an emission is first called by the next one.
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kx::engine {

template <class... Args> class Signal {
public:
    using Handler = std::function<void(Args...)>;

    int Connect(Handler handler) {
        int id = ++m_lastId;
        m_handlers.push_back({id, std::make_shared<Handler>(std::move(handler))});
        return id;
    }

    void Disconnect(int id) {
        std::erase_if(m_handlers, [id](const Entry& e) { return e.id == id; });
    }

    void Clear() { m_handlers.clear(); }
    bool empty() const { return m_handlers.empty(); }

    void Emit(Args... args) const {
        if (m_handlers.empty()) return;
        const std::vector<Entry> snapshot = m_handlers;
        for (const Entry& entry : snapshot) {
            if (IsConnected(entry.id)) (*entry.handler)(args...);
        }
    }

private:
    struct Entry {
        int id;
        std::shared_ptr<Handler> handler;
    };

    bool IsConnected(int id) const {
        for (const Entry& e : m_handlers)
            if (e.id == id) return true;
        return false;
    }

    std::vector<Entry> m_handlers;
    int m_lastId = 0;
};

} // namespace kx::engine
