#pragma once
// Serialized fields of components (and of plain structs nested in them). A component lists its
// fields once in VisitFields; readers (JSON scene and template files), writers (Instantiate)
// and other tools visit them through this interface.
//
// Supported field types: bool, int32_t, int64_t, float, double, std::string, Vector2, Vector3,
// Quaternion, Color, Rect, enums (written as integers), Ref<T> to GameObjects and components,
// std::vector of any supported type, and structs that have a member
// `void VisitFields(FieldVisitor&)`. A reader leaves a field untouched when the source does
// not have it.
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kx::engine {

class Object;

class FieldVisitor;

template <class T>
concept VisitableStruct = requires(T& t, FieldVisitor& v) {
    t.VisitFields(v);
};

class FieldVisitor {
public:
    virtual ~FieldVisitor();

    virtual void Field(std::string_view name, bool& value) = 0;
    virtual void Field(std::string_view name, int32_t& value) = 0;
    virtual void Field(std::string_view name, int64_t& value) = 0;
    virtual void Field(std::string_view name, float& value) = 0;
    virtual void Field(std::string_view name, double& value) = 0;
    virtual void Field(std::string_view name, std::string& value) = 0;
    virtual void Field(std::string_view name, Vector2& value) = 0;
    virtual void Field(std::string_view name, Vector3& value) = 0;
    virtual void Field(std::string_view name, Quaternion& value) = 0;
    virtual void Field(std::string_view name, Color& value) = 0;
    virtual void Field(std::string_view name, Rect& value) = 0;

    // Type-erased forms behind the templates below.
    using Accepts = bool (*)(Object*);
    virtual void ObjectField(std::string_view name, Ref<Object>& value, Accepts accepts) = 0;
    class Array {
    public:
        virtual std::size_t size() const = 0;
        virtual void resize(std::size_t n) = 0;
        virtual void VisitElement(std::size_t index, FieldVisitor& visitor) = 0;

    protected:
        ~Array() = default;
    };
    virtual void ArrayField(std::string_view name, Array& array) = 0;
    class Struct {
    public:
        virtual void Visit(FieldVisitor& visitor) = 0;

    protected:
        ~Struct() = default;
    };
    virtual void StructField(std::string_view name, Struct& value) = 0;

    template <class E>
    requires std::is_enum_v<E>
    void Field(std::string_view name, E& value) {
        auto raw = static_cast<int64_t>(value);
        Field(name, raw);
        value = static_cast<E>(raw);
    }

    template <class T>
    requires std::derived_from<T, Object>
    void Field(std::string_view name, Ref<T>& value) {
        Ref<Object> erased(value.Get());
        ObjectField(name, erased, [](Object* o) { return dynamic_cast<T*>(o) != nullptr; });
        value = Ref<T>(dynamic_cast<T*>(erased.Get()));
    }

    template <class T> void Field(std::string_view name, std::vector<T>& values) {
        static_assert(!std::is_same_v<T, bool>, "use std::vector<int32_t> or a struct for flags");
        struct Access final : Array {
            std::vector<T>& v;
            explicit Access(std::vector<T>& values) : v(values) {}
            std::size_t size() const override { return v.size(); }
            void resize(std::size_t n) override { v.resize(n); }
            void VisitElement(std::size_t i, FieldVisitor& visitor) override { visitor.Field({}, v[i]); }
        } access(values);
        ArrayField(name, access);
    }

    template <VisitableStruct T> void Field(std::string_view name, T& value) {
        struct Access final : Struct {
            T& t;
            explicit Access(T& value) : t(value) {}
            void Visit(FieldVisitor& visitor) override { t.VisitFields(visitor); }
        } access(value);
        StructField(name, access);
    }
};

} // namespace kx::engine
