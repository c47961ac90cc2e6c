#pragma once

#include "platform/kelp/EventListener.h"
#include "platform/kelp/GComponent.h"
#include "platform/kelp/TextFormat.h"

namespace kx::kelp {

class GButton : public GComponent {
public:
    const char* kindName() const override { return "button"; }

    const std::string& title() const { return m_title; }
    // Also shown by a child text named "title" when the button has one.
    void SetTitle(const std::string& title);
    std::string text() const override { return m_title; }
    void SetText(const std::string& text) override { SetTitle(text); }

    // How the title is drawn when no child text named "title" shows it (centred by default).
    const TextFormat& titleFormat() const { return m_titleFormat; }
    void SetTitleFormat(const TextFormat& format) { m_titleFormat = format; }

    EventListener onClick;
    // What a tap on the button does: runs the click handlers.
    void FireClick();

private:
    std::string m_title;
    TextFormat m_titleFormat{0, 0xFFFFFFFF, TextAlign::Center};
};

} // namespace kx::kelp
