#pragma once
// Object-reuse containers of the battle code: a keyed stack pool, an id counter with one shared
// instance per type, and a growing list handed out in order and recycled together. Main thread
// only.
#include "platform/engine/Debug.h"

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kx::battle {

class IGameBase {
public:
    virtual ~IGameBase() = default;
    virtual void Init(const std::vector<std::any>& args) = 0;
    virtual std::string Desc() const = 0;
};

class IELPoolObject {
public:
    virtual ~IELPoolObject() = default;
    virtual bool PoolObjActive() const = 0;
    virtual void SetPoolObjActive(bool active) = 0;
};

class IRecyclable {
public:
    virtual ~IRecyclable() = default;
    virtual void Recycle() = 0;
};

class CountableInstance {
public:
    virtual ~CountableInstance() = default;
    int ID = 0;
};

// A stack of reusable objects made by a creation function from the stack's key.
template <class T> class ELStack {
public:
    using Ptr = std::shared_ptr<T>;
    using CreateFunction = std::function<Ptr(const std::string& key)>;

    std::string key;
    CreateFunction createFunction;

    ELStack(int capacity, std::string stackKey, CreateFunction create = {})
        : key(std::move(stackKey)), createFunction(std::move(create)),
          m_pool(std::make_unique<std::vector<Ptr>>()) {
        for (int i = 0; i < capacity; ++i)
            m_pool->push_back(Create());
    }

    Ptr Create() { return createFunction ? createFunction(key) : std::make_shared<T>(); }
    Ptr Get() {
        if (m_pool && !m_pool->empty()) {
            Ptr top = std::move(m_pool->back());
            m_pool->pop_back();
            return top;
        }
        return Create();
    }
    void Return(Ptr object) {
        if (!object) return;
        object->SetPoolObjActive(false);
        if (!m_pool) m_pool = std::make_unique<std::vector<Ptr>>();
        m_pool->push_back(std::move(object));
    }
    int Count() const { return m_pool ? static_cast<int>(m_pool->size()) : 0; }
    void Clear() {
        if (m_pool) m_pool->clear();
    }

private:
    std::unique_ptr<std::vector<Ptr>> m_pool;
};

// Numbered DynData records of one kind, with the one shared T that serves them.
template <class T, class DynData> class CounterMap {
public:
    // Made on first use and initialised with an empty argument list.
    static T& Instance() {
        if (!s_instance) {
            s_instance = std::make_unique<T>();
            s_instance->Init({});
        }
        return *s_instance;
    }
    // A new record numbered with the next id (the first is 1), kept for Get.
    static std::shared_ptr<DynData> Create() {
        auto data = std::make_shared<DynData>();
        data->ID = ++s_count;
        s_dic[data->ID] = data;
        return data;
    }
    static std::shared_ptr<DynData> Get(int id) {
        auto it = s_dic.find(id);
        return it == s_dic.end() ? nullptr : it->second;
    }
    static int count() { return s_count; }
    // Forgets the instance, the records and the count (tests, a new session).
    static void Reset() {
        s_instance.reset();
        s_dic.clear();
        s_count = 0;
    }

private:
    static inline std::unique_ptr<T> s_instance;
    static inline int s_count = 0;
    static inline std::map<int, std::shared_ptr<DynData>> s_dic;
};

// Items handed out front to back; Reset recycles them all and starts again from the front.
template <class T> class SingletonDyncRecyclableList {
public:
    using Ptr = std::shared_ptr<T>;
    using Comparer = std::function<bool(const Ptr& a, const Ptr& b)>;

    explicit SingletonDyncRecyclableList(int capacity = 0) {
        m_data.reserve(static_cast<std::size_t>(std::max(capacity, 0)));
    }

    Ptr Get() {
        if (m_beUsed >= static_cast<int>(m_data.size())) m_data.push_back(std::make_shared<T>());
        return m_data[static_cast<std::size_t>(m_beUsed++)];
    }
    // Recycles every item; with resetLength >= 0 drops items from the front so that resetLength
    // remain (a larger value keeps them all).
    void Reset(int resetLength) {
        for (auto& item : m_data)
            item->Recycle();
        if (resetLength >= 0 && resetLength < static_cast<int>(m_data.size()))
            m_data.erase(m_data.begin(), m_data.end() - resetLength);
        m_beUsed = 0;
    }
    void Sort(const Comparer& comparer) {
        if (!comparer) {
            engine::Debug::LogError("SingletonDyncRecyclableList sort failed. None comparer!");
            return;
        }
        std::stable_sort(m_data.begin(), m_data.begin() + m_beUsed, comparer);
    }
    // A copy of the used items, or null when none is used.
    std::unique_ptr<std::vector<Ptr>> GetUsed() const {
        if (m_beUsed == 0) return nullptr;
        return std::make_unique<std::vector<Ptr>>(m_data.begin(), m_data.begin() + m_beUsed);
    }
    Ptr GetFirst() const { return m_beUsed > 0 ? m_data.front() : nullptr; }
    int BeUsedCount() const { return m_beUsed; }
    int Length() const { return static_cast<int>(m_data.size()); }
    const std::vector<Ptr>& data() const { return m_data; }

private:
    int m_beUsed = 0;
    std::vector<Ptr> m_data;
};

} // namespace kx::battle
