/*
 * Keeps one map from names to shared fonts, used by all the static methods; an alias is simply a
 * second entry for the same font.
 */
#include "platform/kelp/FontManager.h"

#include "platform/engine/MainThread.h"

namespace kx::kelp {
namespace {

std::map<std::string, std::shared_ptr<BaseFont>>& Fonts() {
    static std::map<std::string, std::shared_ptr<BaseFont>> fonts;
    return fonts;
}

} // namespace

void FontManager::RegisterFont(const std::shared_ptr<BaseFont>& font, const std::string& alias) {
    KX_ASSERT_MAIN_THREAD();
    if (!font) return;
    // A name already taken is replaced by the new font.
    Fonts()[font->name()] = font;
    if (!alias.empty()) Fonts()[alias] = font;
}

void FontManager::UnregisterFont(const std::shared_ptr<BaseFont>& font) {
    // Compares the font itself, not its name, so its aliases go too and a different font under
    // that name stays.
    std::erase_if(Fonts(), [&](const auto& entry) { return entry.second == font; });
}

std::shared_ptr<BaseFont> FontManager::GetFont(const std::string& name) {
    KX_ASSERT_MAIN_THREAD();
    auto& fonts = Fonts();
    auto it = fonts.find(name);
    if (it != fonts.end()) return it->second;
    auto font = std::make_shared<BaseFont>(name);
    fonts.emplace(name, font);
    return font;
}

bool FontManager::IsRegistered(const std::string& name) {
    return Fonts().contains(name);
}

void FontManager::Clear() {
    Fonts().clear();
}

} // namespace kx::kelp
