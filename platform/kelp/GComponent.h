#pragma once
// A widget with named children, controllers (page switches) and transitions (timed animations).
#include "platform/kelp/GObject.h"

#include <cstdint>
#include <string_view>

namespace kx::kelp {

class Transition;

class GComponent : public GObject {
public:
    const char* kindName() const override { return "component"; }

    // Moves `child` here (from its old parent, if any); refused with a warning for a null or
    // disposed child and for this component or one of its ancestors.
    Ref<GObject> AddChild(const Ref<GObject>& child);
    Ref<GObject> AddChildAt(const Ref<GObject>& child, int index);
    void RemoveChild(const Ref<GObject>& child, bool dispose = false);
    void RemoveChildren(bool dispose = false);

    // The first direct child of that name; null with a warning when there is none.
    Ref<GObject> GetChild(std::string_view name) const;
    // The same without the warning, for lookups that may miss.
    Ref<GObject> FindChild(std::string_view name) const;
    Ref<GObject> GetChildAt(int index) const;
    int GetChildIndex(const Ref<GObject>& child) const;
    int numChildren() const { return static_cast<int>(m_children.size()); }
    const std::vector<std::shared_ptr<GObject>>& children() const { return m_children; }

    Ref<Controller> AddController(std::string name, std::vector<std::string> pages, int selected = 0);
    Ref<Controller> GetController(std::string_view name) const;
    const std::vector<std::shared_ptr<Controller>>& controllers() const { return m_controllers; }

    Ref<Transition> AddTransition(std::string name, float duration);
    Ref<Transition> GetTransition(std::string_view name) const;
    const std::vector<std::shared_ptr<Transition>>& transitions() const { return m_transitions; }

    // Disposes the children too and stops the transitions without calling their callbacks.
    void Dispose() override;

private:
    friend class GObject;

    // Puts a child where its sorting order says (children with order 0 first, in adding order).
    void PlaceChild(GObject& child, std::size_t wanted = SIZE_MAX);
    std::shared_ptr<GObject> DetachChild(GObject& child);

    std::vector<std::shared_ptr<GObject>> m_children;
    std::vector<std::shared_ptr<Controller>> m_controllers;
    std::vector<std::shared_ptr<Transition>> m_transitions;
};

} // namespace kx::kelp
