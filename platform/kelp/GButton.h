#pragma once

#include "platform/kelp/EventListener.h"
#include "platform/kelp/GComponent.h"

namespace kx::kelp {

class GButton : public GComponent {
public:
    const char* kindName() const override { return "button"; }

    const std::string& title() const { return m_title; }
    // Also shown by a child text named "title" when the button has one.
    void SetTitle(const std::string& title);
    std::string text() const override { return m_title; }
    void SetText(const std::string& text) override { SetTitle(text); }

    EventListener onClick;
    // What a tap on the button does: runs the click handlers.
    void FireClick();

private:
    std::string m_title;
};

} // namespace kx::kelp
