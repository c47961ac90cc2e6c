/*
 * Keeps the single root component, sized to the screen divided by the content scale, and shows
 * windows as its children. inst() makes the root on first use and measures the screen again on
 * each call, so callers read a current size.
 */
#include "platform/kelp/GRoot.h"

#include "platform/engine/Screen.h"
#include "platform/kelp/UIContentScaler.h"
#include "platform/kelp/Window.h"

namespace kx::kelp {

GRoot& GRoot::inst() {
    static std::shared_ptr<GRoot> root = [] {
        auto r = std::make_shared<GRoot>();
        r->SetName("GRoot");
        return r;
    }();
    root->UpdateSize();
    return *root;
}

void GRoot::UpdateSize() {
    // A screen 1920 wide at a scale of 1.5 gives a root 1280 wide.
    float scale = UIContentScaler::scaleFactor();
    SetSize(static_cast<float>(engine::Screen::width()) / scale,
            static_cast<float>(engine::Screen::height()) / scale);
}

void GRoot::SetContentScaleFactor(int designWidth, int designHeight) {
    UIContentScaler::SetDesignResolution(designWidth, designHeight);
    UpdateSize();
}

void GRoot::ShowWindow(const Ref<Window>& window) {
    auto w = window.Lock();
    if (!w) return;
    // Showing again brings it to the front of its sorting group.
    AddChild(Ref<GObject>(w));
}

void GRoot::HideWindow(const Ref<Window>& window) {
    auto w = window.Lock();
    // The window is taken off the root but not disposed, so it can be shown again.
    if (w && w->parent().Get() == this) RemoveChild(Ref<GObject>(w));
}

void GRoot::Dispose() {
    // The base Dispose is not called, so the root is not marked disposed and can take new children
    // afterwards.
    RemoveChildren(true);
}

} // namespace kx::kelp
