#pragma once

#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kx {

// A service's handler: empty, or a callable of signature Sig. Copies share the callable, so
// taking one to call it (a handler may replace itself while it runs) costs no allocation.
template <class Sig> class Delegate;

template <class R, class... A> class Delegate<R(A...)> {
public:
    using Function = std::function<R(A...)>;

    Delegate() = default;
    Delegate(std::nullptr_t) {}
    template <class F>
    requires(!std::is_same_v<std::decay_t<F>, Delegate> && std::is_constructible_v<Function, F>)
    Delegate(F&& callable) {
        Function function(std::forward<F>(callable));
        if (function) m_function = std::make_shared<const Function>(std::move(function));
    }

    explicit operator bool() const { return m_function != nullptr; }
    R operator()(A... args) const { return (*m_function)(std::forward<A>(args)...); }
    // The callable as a plain function (empty for an empty delegate).
    Function function() const { return m_function ? *m_function : Function(); }

private:
    std::shared_ptr<const Function> m_function;
};

} // namespace kx
