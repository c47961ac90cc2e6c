#pragma once

#include <functional>
#include <utility>
#include <vector>

namespace kx {

// One-shot completion subscribers.
template <typename... Args> class Multicast {
public:
    using Function = std::function<void(Args...)>;

    void Add(Function f) { m_functions.push_back(std::move(f)); }
    bool empty() const { return m_functions.empty(); }
    size_t size() const { return m_functions.size(); }
    void Clear() { m_functions.clear(); }

    // Calls the present subscribers once and removes exactly those: one added during a call stays
    // for the next completion.
    void InvokeOnce(Args... args) {
        auto called = std::exchange(m_functions, {});
        for (auto& f : called)
            f(args...);
    }

private:
    std::vector<Function> m_functions;
};

} // namespace kx
