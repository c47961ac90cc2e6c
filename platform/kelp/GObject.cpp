/*
 * Holds the behaviour widgets share and the registry that keeps them alive. Adopt stores an owning
 * pointer, and Dispose detaches the widget from its parent, marks it, kills its tweens and gives
 * that pointer up, so the memory goes with the last other reference. Parent links are weak, and
 * questions about the stage or visibility are answered by climbing them to see whether GRoot is at
 * the top.
 */
#include "platform/kelp/GObject.h"

#include "platform/engine/MainThread.h"
#include "platform/kelp/Controller.h"
#include "platform/kelp/GComponent.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/GTween.h"

#include <algorithm>
#include <unordered_map>

namespace kx::kelp {
namespace {

// Every widget handed to the toolkit and not yet disposed.
std::unordered_map<const GObject*, std::shared_ptr<GObject>>& Live() {
    static std::unordered_map<const GObject*, std::shared_ptr<GObject>> live;
    return live;
}

} // namespace

GObject::GObject() = default;
GObject::~GObject() = default;

void GObject::Adopt(const std::shared_ptr<GObject>& object) {
    KX_ASSERT_MAIN_THREAD();
    // A disposed object is refused, because a second Dispose returns early and would not take it
    // out again. Adopting twice leaves one entry.
    if (object && !object->m_disposed) Live().emplace(object.get(), object);
}

std::size_t GObject::liveCount() {
    return Live().size();
}

void GObject::DisposeAll() {
    // Starts from begin() on each pass, since disposing a component also removes its children from
    // the map and would invalidate a kept iterator.
    while (!Live().empty()) {
        std::shared_ptr<GObject> object = Live().begin()->second;
        object->Dispose();
        // Does nothing when Dispose has already erased the entry; it keeps the loop ending for an
        // override that does not reach GObject::Dispose.
        Live().erase(object.get());
    }
}

void GObject::SetSize(float width, float height) {
    m_width = std::max(0.0f, width);
    m_height = std::max(0.0f, height);
}

void GObject::SetPivot(float px, float py, bool asAnchor) {
    m_pivotX = px;
    m_pivotY = py;
    m_pivotAsAnchor = asAnchor;
}

bool GObject::internalVisible() const {
    if (!m_visible) return false;
    auto controller = m_gearController.lock();
    // Without a live controller the page list is ignored. With one, an empty page list hides the
    // widget on every page.
    if (!controller || controller->isDisposed()) return true;
    return std::find(m_gearPages.begin(), m_gearPages.end(), controller->selectedIndex()) !=
           m_gearPages.end();
}

bool GObject::visibleOnStage() const {
    const GObject* node = this;
    while (true) {
        if (!node->internalVisible()) return false;
        auto parent = node->m_parent.lock();
        if (!parent) return node == &GRoot::inst();
        node = parent.get();
    }
}

void GObject::SetSortingOrder(int order) {
    if (m_sortingOrder == order) return;
    m_sortingOrder = order;
    // No position is passed, so a widget set back to order 0 becomes the last of the order 0
    // children.
    if (auto parent = m_parent.lock()) parent->PlaceChild(*this);
}

Ref<GComponent> GObject::parent() const {
    return Ref<GComponent>(m_parent.lock());
}

bool GObject::onStage() const {
    const GObject* node = this;
    while (auto parent = node->m_parent.lock())
        node = parent.get();
    return node == &GRoot::inst();
}

void GObject::RemoveFromParent() {
    if (auto parent = m_parent.lock()) parent->RemoveChild(Ref<GObject>(shared_from_this()));
}

void GObject::Center() {
    auto parent = m_parent.lock();
    const GObject& area = parent ? static_cast<const GObject&>(*parent) : GRoot::inst();
    float x = (area.width() - m_width) / 2;
    float y = (area.height() - m_height) / 2;
    // The position names the pivot in this case, so the corner found above is shifted by it. A
    // width of 200 in a parent of 800 gives x = 300, and a pivot of 0.5 makes it 400.
    if (m_pivotAsAnchor) {
        x += m_pivotX * m_width;
        y += m_pivotY * m_height;
    }
    SetXY(x, y);
}

void GObject::MakeFullScreen() {
    const GRoot& root = GRoot::inst();
    SetSize(root.width(), root.height());
}

void GObject::SetGear(const Ref<Controller>& controller, std::vector<int> pages) {
    // Kept as a weak link, so the gear does not keep the controller alive. A null handle removes
    // the tie.
    m_gearController = controller.Lock();
    m_gearPages = std::move(pages);
}

void GObject::Dispose() {
    KX_ASSERT_MAIN_THREAD();
    if (m_disposed) return;
    std::shared_ptr<GObject> self = shared_from_this(); // outlives the registry's reference
    if (auto parent = m_parent.lock()) parent->DetachChild(*this);
    m_disposed = true;
    GTween::Kill(this, false);
    Live().erase(this);
}

} // namespace kx::kelp
