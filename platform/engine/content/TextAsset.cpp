/*
 * Wraps a file's bytes unchanged and offers them as text.
 */
#include "platform/engine/content/TextAsset.h"

namespace kx::engine {

TextAsset* TextAsset::Create(std::string name, std::string bytes) {
    return AdoptAsset(std::unique_ptr<TextAsset>(new TextAsset(std::move(name), std::move(bytes))));
}

std::string_view TextAsset::text() const {
    std::string_view t = m_bytes;
    // Only the view is shortened; it points into m_bytes and must not outlive the asset.
    if (t.starts_with("\xEF\xBB\xBF")) t.remove_prefix(3);
    return t;
}

} // namespace kx::engine
