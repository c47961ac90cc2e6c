#pragma once
// Weak handles to engine objects. A Ref reads as null once its object is destroyed (at the end
// of the frame after Destroy, at once after DestroyImmediate). Main thread only.
#include <concepts>
#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>

namespace kx::engine {

class Object;

// Thrown when a destroyed object is used through a Ref.
class MissingReferenceException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
// Shared between an object and all Refs to it; cleared when the object is destroyed.
struct Anchor {
    Object* object = nullptr;
};
std::shared_ptr<Anchor> AnchorOf(const Object& object);
} // namespace detail

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) : m_ptr(object) {
        if (object) m_anchor = detail::AnchorOf(*object);
    }
    template <class U>
    requires std::convertible_to<U*, T*> Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

    // The object, or nullptr once it is destroyed.
    T* Get() const { return m_anchor && m_anchor->object ? m_ptr : nullptr; }
    // Throws MissingReferenceException when the object is gone.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    explicit operator bool() const { return Get() != nullptr; }
    friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }

private:
    T* Checked() const {
        T* p = Get();
        if (!p)
            throw MissingReferenceException(m_anchor ? "the object has been destroyed" : "null reference");
        return p;
    }

    std::shared_ptr<detail::Anchor> m_anchor;
    T* m_ptr = nullptr;
};

} // namespace kx::engine
