#pragma once
// A top-level panel shown on the root. Its content pane (usually a package component) is its
// child; Show adds it to the root, Hide takes it off without disposing it.
#include "platform/kelp/GComponent.h"

namespace kx::kelp {

class Window : public GComponent {
public:
    const char* kindName() const override { return "window"; }

    Ref<GComponent> contentPane() const { return m_contentPane; }
    // The pane becomes the only content (an earlier pane is removed, not disposed); the window
    // takes its size, and its name when it has none.
    void SetContentPane(const Ref<GComponent>& pane);

    void Show();
    void Hide();
    bool isShowing() const;
    void BringToFront() { Show(); }

    bool modal() const { return m_modal; }
    void SetModal(bool modal) { m_modal = modal; }

private:
    Ref<GComponent> m_contentPane;
    bool m_modal = false;
};

} // namespace kx::kelp
