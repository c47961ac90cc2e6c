#pragma once
// Weak handles to toolkit objects (widgets, controllers, transitions). The toolkit owns its
// objects (a component owns its children); a Ref reads as null once its object is disposed.
// Main thread only.
#include "platform/engine/Ref.h"

#include <concepts>
#include <cstddef>
#include <memory>

namespace kx::kelp {

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const std::shared_ptr<T>& object) : m_ptr(object), m_set(object != nullptr) {}
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(std::shared_ptr<T>(other.Lock())) {}

    // The object, or nullptr once it is disposed.
    T* Get() const {
        auto p = m_ptr.lock();
        return p && !p->isDisposed() ? p.get() : nullptr;
    }
    std::shared_ptr<T> Lock() const {
        auto p = m_ptr.lock();
        return p && !p->isDisposed() ? p : nullptr;
    }
    // Throws engine::MissingReferenceException when the object is gone.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    // The same object as another type, or a null Ref when it is not one.
    template <class U> Ref<U> As() const { return Ref<U>(std::dynamic_pointer_cast<U>(Lock())); }

    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* p = Get();
        if (!p)
            throw engine::MissingReferenceException(m_set ? "the object has been disposed"
                                                          : "null reference");
        return p;
    }

    std::weak_ptr<T> m_ptr;
    bool m_set = false;
};

} // namespace kx::kelp
