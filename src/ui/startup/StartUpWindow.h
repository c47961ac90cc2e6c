#pragma once

#include "platform/kelp/Window.h"

#include <string>
#include <string_view>

namespace kx {

// A window around a component of a start-up package: the component is its content, pivot at
// the centre, centred and full-screen. Null when the package cannot make the component.
kelp::Ref<kelp::Window> CreateStartUpWindow(const std::string& packageName, const std::string& componentName);

// Disposes the window (when there is one) and clears the handle.
void CloseStartUpWindow(kelp::Ref<kelp::Window>& window);

// A direct child of the component as T; null when it is missing or of another kind.
template <class T> kelp::Ref<T> ChildAs(const kelp::Ref<kelp::GComponent>& component, std::string_view name) {
    auto* c = component.Get();
    return c ? c->GetChild(name).template As<T>() : kelp::Ref<T>();
}

// A child of the window's content as T.
template <class T> kelp::Ref<T> PaneChild(const kelp::Ref<kelp::Window>& window, std::string_view name) {
    auto* w = window.Get();
    return w ? ChildAs<T>(w->contentPane(), name) : kelp::Ref<T>();
}

// Sets the text of a widget that may be missing.
inline void SetTextOf(const kelp::Ref<kelp::GObject>& widget, const std::string& text) {
    if (auto* w = widget.Get()) w->SetText(text);
}

} // namespace kx
