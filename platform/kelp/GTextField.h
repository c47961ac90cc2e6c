#pragma once

#include "platform/kelp/GObject.h"
#include "platform/kelp/TextFormat.h"

#include <memory>

namespace kx::kelp {

class BaseFont;

class GTextField : public GObject {
public:
    const char* kindName() const override { return "text"; }

    std::string text() const override { return m_text; }
    void SetText(const std::string& text) override { m_text = text; }

    // Empty means the toolkit's default font (UIConfig::defaultFont).
    const std::string& font() const { return m_font; }
    void SetFont(std::string font) { m_font = std::move(font); }
    // The registered font this field draws with.
    std::shared_ptr<BaseFont> resolvedFont() const;

    const TextFormat& format() const { return m_format; }
    void SetFormat(const TextFormat& format) { m_format = format; }

private:
    std::string m_text;
    std::string m_font;
    TextFormat m_format;
};

} // namespace kx::kelp
