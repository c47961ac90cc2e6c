#pragma once

#include "platform/engine/FieldVisitor.h"
#include "src/scriptbridge/OrderedDictionary.h"

#include <algorithm>
#include <vector>

namespace kx {

// Wrappers that let the engine's field-by-name JSON reading and writing handle a list
// (Serialization<T>: {"target": [...]}) or a dictionary (Serialization<K, V>: {"keys": [...],
// "values": [...]}, entries paired by index).
template <class T, class V = void> class Serialization;

template <class T> class Serialization<T, void> {
public:
    Serialization() = default;
    explicit Serialization(std::vector<T> list) : target(std::move(list)) {}

    std::vector<T>& ToList() { return target; }
    void VisitFields(engine::FieldVisitor& visitor) { visitor.Field("target", target); }

    std::vector<T> target;
};

template <class TKey, class TValue> class Serialization {
public:
    using Dictionary = OrderedDictionary<TKey, TValue>;

    Serialization() = default;
    explicit Serialization(Dictionary dictionary) : target(std::move(dictionary)) {}

    Dictionary& ToDictionary() { return target; }

    // One visit serves both directions: the lists are filled from the dictionary, visited (a
    // writer reads them, a reader may replace them), and the dictionary is rebuilt from them,
    // pairing by index up to the shorter list.
    void VisitFields(engine::FieldVisitor& visitor) {
        keys.clear();
        values.clear();
        for (const auto& [key, value] : target) {
            keys.push_back(key);
            values.push_back(value);
        }
        visitor.Field("keys", keys);
        visitor.Field("values", values);
        const std::size_t count = std::min(keys.size(), values.size());
        Dictionary rebuilt;
        rebuilt.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            rebuilt.Add(keys[i], values[i]);
        target = std::move(rebuilt);
    }

    std::vector<TKey> keys;
    std::vector<TValue> values;
    Dictionary target;
};

} // namespace kx
