#pragma once
// Any Lua value on the C++ side, for calls whose results are read loosely (the array of results
// of a call by name). Tables and functions are kept as handles; every other value that is not
// nil, a boolean, a number or a string (userdata, threads) is kept by reference as LuaObject.
#include "platform/lua/Handles.h"

#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace kx::framework {

// A reference to a Lua value of any type.
class LuaObject : public lua::LuaRef {
public:
    LuaObject() = default;
    static LuaObject At(lua_State* L, int idx) { return LuaObject(L, idx); }

private:
    using lua::LuaRef::LuaRef;
};

using LuaValue =
    std::variant<std::monostate, bool, double, std::string, lua::LuaTable, lua::LuaFunction, LuaObject>;

// An array of values, as a call's results or a table's array part: a vector whose first few
// values live inside the object, so the usual call that returns one or two values allocates
// nothing.
class LuaResults {
public:
    static constexpr std::size_t kInline = 3;
    using value_type = LuaValue;
    using size_type = std::size_t;
    using iterator = LuaValue*;
    using const_iterator = const LuaValue*;

    LuaResults() noexcept = default;
    LuaResults(std::initializer_list<LuaValue> values) {
        reserve(values.size());
        for (const LuaValue& value : values)
            push_back(value);
    }
    LuaResults(const LuaResults& other) {
        reserve(other.m_size);
        for (const LuaValue& value : other)
            push_back(value);
    }
    LuaResults(LuaResults&& other) noexcept { Take(other); }
    LuaResults& operator=(const LuaResults& other) {
        if (this != &other) {
            LuaResults copy(other);
            Release();
            Take(copy);
        }
        return *this;
    }
    LuaResults& operator=(LuaResults&& other) noexcept {
        if (this != &other) {
            Release();
            Take(other);
        }
        return *this;
    }
    ~LuaResults() {
        std::destroy_n(m_data, m_size);
        if (OnHeap()) ::operator delete(m_data);
    }

    size_type size() const noexcept { return m_size; }
    bool empty() const noexcept { return m_size == 0; }
    size_type capacity() const noexcept { return m_capacity; }
    LuaValue* data() noexcept { return m_data; }
    const LuaValue* data() const noexcept { return m_data; }
    iterator begin() noexcept { return m_data; }
    iterator end() noexcept { return m_data + m_size; }
    const_iterator begin() const noexcept { return m_data; }
    const_iterator end() const noexcept { return m_data + m_size; }
    LuaValue& operator[](size_type i) noexcept { return m_data[i]; }
    const LuaValue& operator[](size_type i) const noexcept { return m_data[i]; }
    LuaValue& at(size_type i) { return m_data[Checked(i)]; }
    const LuaValue& at(size_type i) const { return m_data[Checked(i)]; }
    LuaValue& front() noexcept { return m_data[0]; }
    const LuaValue& front() const noexcept { return m_data[0]; }
    LuaValue& back() noexcept { return m_data[m_size - 1]; }
    const LuaValue& back() const noexcept { return m_data[m_size - 1]; }

    void reserve(size_type capacity) {
        if (capacity > m_capacity) Grow(capacity);
    }
    template <class... A> LuaValue& emplace_back(A&&... args) {
        if (m_size < m_capacity) return Append(std::forward<A>(args)...);
        // The new value is made in the new storage before the old values leave theirs: args may
        // name one of them.
        const size_type capacity = m_capacity * 2;
        auto* grown = static_cast<LuaValue*>(::operator new(capacity * sizeof(LuaValue)));
        LuaValue* value;
        try {
            value = ::new (static_cast<void*>(grown + m_size)) LuaValue(std::forward<A>(args)...);
        } catch (...) {
            ::operator delete(grown);
            throw;
        }
        Adopt(grown, capacity);
        ++m_size;
        return *value;
    }
    void push_back(const LuaValue& value) { emplace_back(value); }
    void push_back(LuaValue&& value) { emplace_back(std::move(value)); }
    void clear() noexcept {
        std::destroy_n(m_data, m_size);
        m_size = 0;
    }

private:
    LuaValue* Inline() noexcept { return std::launder(reinterpret_cast<LuaValue*>(m_inline)); }
    bool OnHeap() const noexcept { return m_capacity > kInline; }
    size_type Checked(size_type i) const {
        if (i >= m_size) throw std::out_of_range("LuaResults index out of range");
        return i;
    }
    template <class... A> LuaValue& Append(A&&... args) {
        LuaValue* value = ::new (static_cast<void*>(m_data + m_size)) LuaValue(std::forward<A>(args)...);
        ++m_size;
        return *value;
    }
    void Grow(size_type capacity) { Adopt(static_cast<LuaValue*>(::operator new(capacity * sizeof(LuaValue))), capacity); }
    // Moves the values into `grown` and keeps it.
    void Adopt(LuaValue* grown, size_type capacity) noexcept {
        std::uninitialized_move_n(m_data, m_size, grown);
        std::destroy_n(m_data, m_size);
        if (OnHeap()) ::operator delete(m_data);
        m_data = grown;
        m_capacity = capacity;
    }
    // Leaves the object empty with its own inline storage.
    void Release() noexcept {
        std::destroy_n(m_data, m_size);
        if (OnHeap()) ::operator delete(m_data);
        m_data = Inline();
        m_size = 0;
        m_capacity = kInline;
    }
    // Takes other's values; this must be empty and inline.
    void Take(LuaResults& other) noexcept {
        if (other.OnHeap()) {
            m_data = std::exchange(other.m_data, other.Inline());
            m_capacity = std::exchange(other.m_capacity, kInline);
        } else {
            std::uninitialized_move_n(other.m_data, other.m_size, m_data);
            std::destroy_n(other.m_data, other.m_size);
        }
        m_size = std::exchange(other.m_size, 0);
    }

    alignas(LuaValue) unsigned char m_inline[kInline * sizeof(LuaValue)];
    LuaValue* m_data = Inline();
    size_type m_size = 0;
    size_type m_capacity = kInline;
};

} // namespace kx::framework

template <> struct kx::lua::Converter<kx::framework::LuaValue> {
    static void Push(lua_State* L, const kx::framework::LuaValue& value) {
        std::visit(
            [L](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, std::monostate>)
                    lua_pushnil(L);
                else if constexpr (std::is_same_v<V, kx::framework::LuaObject>)
                    v.Push(L);
                else
                    Converter<V>::Push(L, v);
            },
            value);
    }
    static kx::framework::LuaValue Get(lua_State* L, int idx) {
        switch (lua_type(L, idx)) {
        case LUA_TNONE:
        case LUA_TNIL:
            return std::monostate{};
        case LUA_TBOOLEAN:
            return lua_toboolean(L, idx) != 0;
        case LUA_TNUMBER:
            return lua_tonumber(L, idx);
        case LUA_TSTRING:
            return Converter<std::string>::Get(L, idx);
        case LUA_TTABLE:
            return LuaTable::At(L, idx);
        case LUA_TFUNCTION:
            return LuaFunction::At(L, idx);
        default:
            return kx::framework::LuaObject::At(L, idx);
        }
    }
    static Match Check(lua_State*, int) { return Match::Exact; }
};
