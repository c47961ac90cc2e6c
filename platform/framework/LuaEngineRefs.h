#pragma once
// Engine objects cross into Lua as weak handles: a destroyed object reads as nil there.
#include "platform/engine/Ref.h"
#include "platform/lua/Objects.h"

template <class T> struct kx::lua::WeakHandleTraits<kx::engine::Ref<T>> {
    using Element = T;
    static T* Get(const kx::engine::Ref<T>& handle) { return handle.Get(); }
    static kx::engine::Ref<T> Make(T* object) { return kx::engine::Ref<T>(object); }
};
