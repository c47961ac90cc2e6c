#pragma once
// What every weak handle reads like, whoever owns the object: null once the object is gone, `->`
// and `*` throw MissingReferenceException then, and handles compare by the object they reach.
// Main thread only.
#include "platform/engine/Exceptions.h"

#include <cstddef>

namespace kx::engine {

namespace detail {

// Handle (which derives from this) provides `T* Get() const`, null once the object is gone, and
// `const char* MissingWhy() const`, the message for using it then.
template <class Handle, class T> class WeakHandle {
public:
    // Throws MissingReferenceException when the object is gone.
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }

    explicit operator bool() const { return Self().Get() != nullptr; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return a.Get() == nullptr; }
    friend bool operator==(const Handle& a, const Handle& b) { return a.Get() == b.Get(); }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }

private:
    const Handle& Self() const { return static_cast<const Handle&>(*this); }
    T* Checked() const {
        T* p = Self().Get();
        if (!p) throw MissingReferenceException(Self().MissingWhy());
        return p;
    }
};

} // namespace detail
} // namespace kx::engine
