/*
 * Looks a text field's font up by name at each call, storing no font object.
 */
#include "platform/kelp/GTextField.h"

#include "platform/kelp/FontManager.h"
#include "platform/kelp/UIConfig.h"

namespace kx::kelp {

std::shared_ptr<BaseFont> GTextField::resolvedFont() const {
    return FontManager::GetFont(m_font.empty() ? UIConfig::defaultFont : m_font);
}

} // namespace kx::kelp
