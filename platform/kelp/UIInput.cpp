/*
 * Resolves widget paths from the root downwards and clicks the buttons they name; Click looks its
 * target up through Find, so both read a path the same way.
 */
#include "platform/kelp/UIInput.h"

#include "platform/kelp/GButton.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/Log.h"
#include "platform/kelp/Window.h"

namespace kx::kelp {
namespace {

// Where a path continues below `object`: a window's content pane, a component itself.
const GComponent* ContainerOf(const GObject& object) {
    if (auto* window = dynamic_cast<const Window*>(&object)) return window->contentPane().Get();
    return dynamic_cast<const GComponent*>(&object);
}

} // namespace

// Takes one part off the front per turn: "A/B" looks up "A" in the root, then "B" in A's
// container. An empty path gives null, and a trailing slash is ignored.
Ref<GObject> UIInput::Find(std::string_view path) {
    const GComponent* container = &GRoot::inst();
    Ref<GObject> found;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        // The path goes on, but the last widget found holds no children or is a window without a
        // content pane.
        if (!container) return nullptr;
        found = container->FindChild(part);
        if (!found) return nullptr;
        container = ContainerOf(*found.Get());
    }
    return found;
}

bool UIInput::Click(std::string_view path) {
    Ref<GObject> object = Find(path);
    std::string where(path);
    if (!object) {
        LogWarning("Click '" + where + "': nothing there");
        return false;
    }
    auto button = object.As<GButton>();
    if (!button) {
        LogWarning("Click '" + where + "': not a button");
        return false;
    }
    if (!button->visibleOnStage()) {
        LogWarning("Click '" + where + "': not visible");
        return false;
    }
    button->FireClick();
    return true;
}

} // namespace kx::kelp
