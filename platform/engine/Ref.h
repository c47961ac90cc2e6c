#pragma once
// Weak handles to engine objects. A Ref reads as null once its object is destroyed (at the end
// of the frame after Destroy, at once after DestroyImmediate). Main thread only.
#include "platform/engine/WeakHandle.h"

#include <concepts>
#include <cstddef>
#include <memory>

namespace kx::engine {

class Object;

namespace detail {
// Shared between an object and all Refs to it; cleared when the object is destroyed.
struct Anchor {
    Object* object = nullptr;
};
std::shared_ptr<Anchor> AnchorOf(const Object& object);
} // namespace detail

template <class T> class Ref : public detail::WeakHandle<Ref<T>, T> {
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

private:
    friend class detail::WeakHandle<Ref<T>, T>;
    const char* MissingWhy() const { return m_anchor ? "the object has been destroyed" : "null reference"; }

    std::shared_ptr<detail::Anchor> m_anchor;
    T* m_ptr = nullptr;
};

} // namespace kx::engine
