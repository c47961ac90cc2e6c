#pragma once
// Registry of fonts by name and alias. Headless fonts have no glyphs, only identity.
#include <map>
#include <memory>
#include <string>

namespace kx::kelp {

class BaseFont {
public:
    explicit BaseFont(std::string name) : m_name(std::move(name)) {}
    virtual ~BaseFont() = default;
    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

class FontManager {
public:
    // Registers under the font's own name and, when given, under `alias` too.
    static void RegisterFont(const std::shared_ptr<BaseFont>& font, const std::string& alias = {});
    static void UnregisterFont(const std::shared_ptr<BaseFont>& font);
    // The font registered under `name`; an unknown name makes, registers and returns a system
    // font of that name, as toolkits do for fonts installed on the device.
    static std::shared_ptr<BaseFont> GetFont(const std::string& name);
    static bool IsRegistered(const std::string& name);
    static void Clear();
};

} // namespace kx::kelp
