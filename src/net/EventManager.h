#pragma once

#include "platform/engine/Exceptions.h"

#include <any>
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <typeindex>
#include <vector>

namespace kx {

// Listeners of server events by event id and payload type. Main thread only.
class EventManager {
public:
    template <typename T>
    using Listener = std::shared_ptr<const std::function<void(const std::shared_ptr<T>&)>>;

    static EventManager& Instance() {
        static EventManager instance;
        return instance;
    }

    template <typename T> static Listener<T> MakeListener(std::function<void(const std::shared_ptr<T>&)> f) {
        return std::make_shared<const std::function<void(const std::shared_ptr<T>&)>>(std::move(f));
    }

    template <typename T> void AddListener(int32_t id, Listener<T> listener) {
        auto& slot = _EventDict[id][std::type_index(typeid(T))];
        if (!slot.has_value()) slot = std::vector<Listener<T>>{};
        std::any_cast<std::vector<Listener<T>>&>(slot).push_back(std::move(listener));
    }

    template <typename T> void RemoveListener(int32_t id, const Listener<T>& listener) {
        auto byId = _EventDict.find(id);
        if (byId == _EventDict.end()) return;
        auto byType = byId->second.find(std::type_index(typeid(T)));
        if (byType == byId->second.end()) return;
        auto& list = std::any_cast<std::vector<Listener<T>>&>(byType->second);
        // Like removing from a combined delegate: the last occurrence goes.
        for (auto it = list.rbegin(); it != list.rend(); ++it) {
            if (*it == listener) {
                list.erase(std::next(it).base());
                break;
            }
        }
        if (list.empty()) byId->second.erase(byType);
    }

    // Calls every listener stored for id and T, in the order added. Throws ArgumentException
    // "e" for a null event.
    template <typename T> void Send(int32_t id, const std::shared_ptr<T>& e) {
        if (!e) throw ArgumentException("e");
        auto byId = _EventDict.find(id);
        if (byId == _EventDict.end()) return;
        auto byType = byId->second.find(std::type_index(typeid(T)));
        if (byType == byId->second.end()) return;
        auto listeners =
            std::any_cast<const std::vector<Listener<T>>&>(byType->second); // a listener may remove itself
        for (const auto& listener : listeners)
            (*listener)(e);
    }

private:
    std::map<int32_t, std::map<std::type_index, std::any>> _EventDict;
};

} // namespace kx
