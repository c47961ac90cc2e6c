/*
 * Keeps a window's content pane in step with its child list and leaves showing and hiding to the
 * root; on a disposed window these calls do nothing.
 */
#include "platform/kelp/Window.h"

#include "platform/kelp/GRoot.h"

namespace kx::kelp {

void Window::SetContentPane(const Ref<GComponent>& pane) {
    if (isDisposed()) return;
    // Setting the same pane again skips the removal. An empty ref removes the old pane and adds
    // none.
    if (auto old = m_contentPane.Lock(); old && old != pane.Lock()) RemoveChild(Ref<GObject>(old));
    m_contentPane = pane;
    auto content = pane.Lock();
    if (!content) return;
    AddChild(Ref<GObject>(content));
    SetSize(content->width(), content->height());
    if (name().empty()) SetName(content->name());
}

void Window::Show() {
    if (!isDisposed())
        GRoot::inst().ShowWindow(Ref<Window>(std::static_pointer_cast<Window>(shared_from_this())));
}

void Window::Hide() {
    if (!isDisposed())
        GRoot::inst().HideWindow(Ref<Window>(std::static_pointer_cast<Window>(shared_from_this())));
}

bool Window::isShowing() const {
    return !isDisposed() && parent().Get() == &GRoot::inst();
}

} // namespace kx::kelp
