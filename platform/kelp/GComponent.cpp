/*
 * Keeps a component's child list and the children's parent links in step, and owns its controllers
 * and transitions. Adding goes through AddChildAt, which takes the child from its old parent,
 * links it here and lets PlaceChild choose the position. Leaving goes through DetachChild, which
 * clears both sides of the link. The list is always two runs, order 0 first and then ascending
 * orders, and PlaceChild relies on that when it searches.
 */
#include "platform/kelp/GComponent.h"

#include "platform/engine/MainThread.h"
#include "platform/kelp/Controller.h"
#include "platform/kelp/Log.h"
#include "platform/kelp/Transition.h"

#include <algorithm>

namespace kx::kelp {

Ref<GObject> GComponent::AddChild(const Ref<GObject>& child) {
    // The count is taken before a child already in this list is detached, so it can be one too
    // high; PlaceChild clamps it. Adding again one of three order 0 children asks for index 3 with
    // two others left, and it lands at 2, the end.
    return AddChildAt(child, numChildren());
}

Ref<GObject> GComponent::AddChildAt(const Ref<GObject>& child, int index) {
    KX_ASSERT_MAIN_THREAD();
    std::shared_ptr<GObject> object = child.Lock();
    if (!object || isDisposed()) {
        LogWarning("AddChild: the child or '" + name() + "' is null or disposed");
        return nullptr;
    }
    // The walk starts at this component and climbs, so it catches both the component itself and
    // its ancestors. A loop in the parent links would keep walks such as onStage from ending.
    for (const GObject* node = this; node; node = node->m_parent.lock().get())
        if (node == object.get()) {
            LogWarning("AddChild: '" + object->name() +
                       "' cannot become a child of itself or of its own child");
            return nullptr;
        }
    // This also runs when the old parent is this component, so a child is not listed twice. The
    // index then counts positions without the child: moving A in A, B, C to index 2 gives B, C, A.
    if (auto old = object->m_parent.lock()) old->DetachChild(*object);
    object->m_parent = std::static_pointer_cast<GComponent>(shared_from_this());
    // Appended at the end first because PlaceChild looks the child up in the list and moves it
    // from there.
    m_children.push_back(object);
    // A negative index becomes 0 here; cast directly, it would wrap to a huge position and mean
    // the end instead.
    PlaceChild(*object, static_cast<std::size_t>(std::max(0, index)));
    return child;
}

void GComponent::RemoveChild(const Ref<GObject>& child, bool dispose) {
    KX_ASSERT_MAIN_THREAD();
    std::shared_ptr<GObject> object = child.Lock();
    // A child of another component is left alone, even when dispose is true.
    if (!object || object->m_parent.lock().get() != this) return;
    DetachChild(*object);
    if (dispose) object->Dispose();
}

void GComponent::RemoveChildren(bool dispose) {
    // Taking the last child each time means no other entries have to shift.
    while (!m_children.empty())
        RemoveChild(Ref<GObject>(m_children.back()), dispose);
}

Ref<GObject> GComponent::FindChild(std::string_view name) const {
    for (const auto& child : m_children)
        if (child->name() == name) return Ref<GObject>(child);
    return nullptr;
}

Ref<GObject> GComponent::GetChild(std::string_view name) const {
    Ref<GObject> child = FindChild(name);
    if (!child) LogWarning("GetChild: '" + this->name() + "' has no child '" + std::string(name) + "'");
    return child;
}

Ref<GObject> GComponent::GetChildAt(int index) const {
    if (index < 0 || index >= numChildren()) return nullptr;
    return Ref<GObject>(m_children[index]);
}

int GComponent::GetChildIndex(const Ref<GObject>& child) const {
    // The list holds no null pointers, so a null handle matches nothing and gives -1.
    const GObject* object = child.Get();
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (m_children[i].get() == object) return static_cast<int>(i);
    return -1;
}

Ref<Controller> GComponent::AddController(std::string name, std::vector<std::string> pages, int selected) {
    auto controller = std::make_shared<Controller>(std::move(name), std::move(pages), selected);
    // Names are not checked for duplicates; GetController returns the one added first.
    m_controllers.push_back(controller);
    return Ref<Controller>(controller);
}

Ref<Controller> GComponent::GetController(std::string_view name) const {
    for (const auto& controller : m_controllers)
        if (controller->name() == name) return Ref<Controller>(controller);
    return nullptr;
}

Ref<Transition> GComponent::AddTransition(std::string name, float duration) {
    auto transition = std::make_shared<Transition>(std::move(name), duration);
    m_transitions.push_back(transition);
    return Ref<Transition>(transition);
}

Ref<Transition> GComponent::GetTransition(std::string_view name) const {
    for (const auto& transition : m_transitions)
        if (transition->name() == name) return Ref<Transition>(transition);
    return nullptr;
}

void GComponent::Dispose() {
    if (isDisposed()) return;
    // Holds the component until the end, since the base Dispose drops the references of its parent
    // and of the toolkit.
    auto self = shared_from_this();
    for (auto& transition : m_transitions)
        transition->Dispose();
    for (auto& controller : m_controllers)
        controller->Dispose();
    // Children go first so that each leaves this component's list as it is disposed.
    while (!m_children.empty()) {
        // A copy, not a reference into the list, because the child's Dispose erases its own entry.
        std::shared_ptr<GObject> child = m_children.back();
        child->Dispose();
        // Drops a child whose Dispose left it in the list, so that the list shrinks on each pass
        // and the loop ends.
        if (!m_children.empty() && m_children.back() == child) m_children.pop_back();
    }
    GObject::Dispose();
}

// Moves a child already in the list; `wanted` counts only for order 0. With orders 0, 0, 5, 10 in
// the list, a new child of order 5 goes to index 3, after the equal one.
void GComponent::PlaceChild(GObject& child, std::size_t wanted) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const std::shared_ptr<GObject>& c) { return c.get() == &child; });
    if (it == m_children.end()) return;
    std::shared_ptr<GObject> held = *it;
    // Taken out before the search, so that the positions below do not count the child itself.
    m_children.erase(it);
    int order = child.sortingOrder();
    // Children of order 0 keep their place among themselves; ordered ones sit above, ascending.
    auto firstOrdered =
        std::find_if(m_children.begin(), m_children.end(),
                     [](const std::shared_ptr<GObject>& c) { return c->sortingOrder() != 0; });
    std::vector<std::shared_ptr<GObject>>::iterator at;
    if (order == 0) {
        auto zeroCount = static_cast<std::size_t>(firstOrdered - m_children.begin());
        // An order 0 child cannot pass into the ordered run: with orders 0, 0, 5 and a wanted
        // position of 7, it is put at 2.
        at = m_children.begin() + static_cast<std::ptrdiff_t>(std::min(wanted, zeroCount));
    } else {
        at = std::find_if(firstOrdered, m_children.end(),
                          [&](const std::shared_ptr<GObject>& c) { return c->sortingOrder() > order; });
    }
    m_children.insert(at, std::move(held));
}

std::shared_ptr<GObject> GComponent::DetachChild(GObject& child) {
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const std::shared_ptr<GObject>& c) { return c.get() == &child; });
    if (it == m_children.end()) return nullptr;
    // Keeps the child alive past the erase, so that its parent link can still be cleared. Callers
    // that ignore the result hold a reference of their own.
    std::shared_ptr<GObject> held = std::move(*it);
    m_children.erase(it);
    child.m_parent.reset();
    return held;
}

} // namespace kx::kelp
