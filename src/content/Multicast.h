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

    // The first subscriber whose callable is an F (as std::function::target finds it), or null.
    template <class F> const F* Find() const {
        for (const auto& f : m_functions)
            if (const F* target = f.template target<F>()) return target;
        return nullptr;
    }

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
