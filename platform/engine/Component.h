#pragma once
// A component attached to a scene object. Components are created by GameObject::AddComponent
// (or by type name from scenes and templates) and owned by their object.
#include "platform/engine/Object.h"

#include <string>

namespace kx::engine {

class FieldVisitor;

class Component : public Object {
public:
    GameObject* gameObject() const { return m_gameObject; }
    Transform& transform() const;

    // A component's name is its object's name.
    const std::string& name() const override;
    void SetName(std::string name) override;

    // Defined in GameObject.h (include it to call these).
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

    // Names the serialized fields once, for scenes, templates and Instantiate:
    //   void VisitFields(FieldVisitor& v) override { v.Field("speed", speed); v.Field("target", target); }
    // A derived class calls its base's VisitFields first.
    virtual void VisitFields(FieldVisitor& visitor);

protected:
    Component();

private:
    friend class GameObject;
    friend class detail::World;
    GameObject* m_gameObject = nullptr;
};

} // namespace kx::engine
