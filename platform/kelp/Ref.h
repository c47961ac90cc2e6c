#pragma once
// Weak handles to toolkit objects (widgets, controllers, transitions). The toolkit owns its
// objects (a component owns its children); a Ref reads as null once its object is disposed.
// Main thread only.
#include "platform/engine/WeakHandle.h"

#include <concepts>
#include <cstddef>
#include <memory>

namespace kx::kelp {

template <class T> class Ref : public engine::detail::WeakHandle<Ref<T>, T> {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& object) : m_ptr(object), m_set(object != nullptr) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(std::shared_ptr<T>(other.Lock())) {}

    // The object, or nullptr once it is disposed.
    T* Get() const { return Lock().get(); }
    std::shared_ptr<T> Lock() const {
        auto p = m_ptr.lock();
        return p && !p->isDisposed() ? p : nullptr;
    }

    // The same object as another type, or a null Ref when it is not one.
    template <class U> Ref<U> As() const { return Ref<U>(std::dynamic_pointer_cast<U>(Lock())); }

private:
    friend class engine::detail::WeakHandle<Ref<T>, T>;
    const char* MissingWhy() const { return m_set ? "the object has been disposed" : "null reference"; }

    std::weak_ptr<T> m_ptr;
    bool m_set = false;
};

} // namespace kx::kelp
