#pragma once

#include <map>
#include <string>
#include <string_view>

namespace kx {

// The texts of the start-up windows, by tip name, from the tip table of the content. Created on
// first use; main thread only.
class TipCenter {
public:
    static constexpr const char* kTipsPath = "Assets/ResSource/Config/TipsConfig.json";
    static constexpr const char* kLanguage = "zh_cn";

    using Tip = std::map<std::string, std::string, std::less<>>;

    // Tip name -> (member -> text); the first entry of a name wins.
    std::map<std::string, Tip, std::less<>> tipsMap;

    static TipCenter& Instance();

    // (Re)loads the table; a missing or malformed file leaves it empty.
    void InitTips();
    // Replaces the table with the tips of the text; false (table empty) when the text is not one.
    bool ReadTips(std::string_view text);
    // The "zh_cn" text of the tip, or empty when there is no such tip or text.
    std::string GetTipStr(std::string_view key) const;
};

} // namespace kx
