/*
 * Translates SystemLanguage values to names, and locale strings to SystemLanguage values, by
 * scanning one constant table. A locale is lowercased and split into language and region first.
 * Chinese and two Norwegian codes are settled before the table is searched, and a language without
 * a matching row becomes Unknown.
 */
#include "platform/engine/Application.h"
#include "platform/engine/Ascii.h"

#include <string>

namespace kx::engine {

namespace {

struct LanguageInfo {
    SystemLanguage value;
    const char* name;
    const char* code; // ISO 639-1
};

// A null code keeps a row out of the locale lookup, so it serves ToString only. The "zh" row is
// not reached from a locale either, because LanguageFromLocale returns for that language before
// its table loop.
constexpr LanguageInfo kLanguages[] = {
    {SystemLanguage::Afrikaans, "Afrikaans", "af"},
    {SystemLanguage::Arabic, "Arabic", "ar"},
    {SystemLanguage::Basque, "Basque", "eu"},
    {SystemLanguage::Belarusian, "Belarusian", "be"},
    {SystemLanguage::Bulgarian, "Bulgarian", "bg"},
    {SystemLanguage::Catalan, "Catalan", "ca"},
    {SystemLanguage::Chinese, "Chinese", "zh"},
    {SystemLanguage::Czech, "Czech", "cs"},
    {SystemLanguage::Danish, "Danish", "da"},
    {SystemLanguage::Dutch, "Dutch", "nl"},
    {SystemLanguage::English, "English", "en"},
    {SystemLanguage::Estonian, "Estonian", "et"},
    {SystemLanguage::Faroese, "Faroese", "fo"},
    {SystemLanguage::Finnish, "Finnish", "fi"},
    {SystemLanguage::French, "French", "fr"},
    {SystemLanguage::German, "German", "de"},
    {SystemLanguage::Greek, "Greek", "el"},
    {SystemLanguage::Hebrew, "Hebrew", "he"},
    {SystemLanguage::Hungarian, "Hungarian", "hu"},
    {SystemLanguage::Icelandic, "Icelandic", "is"},
    {SystemLanguage::Indonesian, "Indonesian", "id"},
    {SystemLanguage::Italian, "Italian", "it"},
    {SystemLanguage::Japanese, "Japanese", "ja"},
    {SystemLanguage::Korean, "Korean", "ko"},
    {SystemLanguage::Latvian, "Latvian", "lv"},
    {SystemLanguage::Lithuanian, "Lithuanian", "lt"},
    {SystemLanguage::Norwegian, "Norwegian", "no"},
    {SystemLanguage::Polish, "Polish", "pl"},
    {SystemLanguage::Portuguese, "Portuguese", "pt"},
    {SystemLanguage::Romanian, "Romanian", "ro"},
    {SystemLanguage::Russian, "Russian", "ru"},
    {SystemLanguage::SerboCroatian, "SerboCroatian", "sh"},
    {SystemLanguage::Slovak, "Slovak", "sk"},
    {SystemLanguage::Slovenian, "Slovenian", "sl"},
    {SystemLanguage::Spanish, "Spanish", "es"},
    {SystemLanguage::Swedish, "Swedish", "sv"},
    {SystemLanguage::Thai, "Thai", "th"},
    {SystemLanguage::Turkish, "Turkish", "tr"},
    {SystemLanguage::Ukrainian, "Ukrainian", "uk"},
    {SystemLanguage::Vietnamese, "Vietnamese", "vi"},
    {SystemLanguage::ChineseSimplified, "ChineseSimplified", nullptr},
    {SystemLanguage::ChineseTraditional, "ChineseTraditional", nullptr},
    {SystemLanguage::Hindi, "Hindi", "hi"},
    {SystemLanguage::Unknown, "Unknown", nullptr},
};

} // namespace

const char* ToString(SystemLanguage language) {
    for (const auto& info : kLanguages)
        if (info.value == language) return info.name;
    // A value without a row gets the same text as Unknown, so the result is never null.
    return "Unknown";
}

SystemLanguage LanguageFromLocale(std::string_view locale) {
    // "zh_CN.UTF-8@euro" -> language "zh", region "cn"
    std::string text = ToLowerAscii(locale.substr(0, locale.find_first_of(".@")));
    // Without a separator the search gives npos and substr takes the whole text: "fr" yields
    // language "fr" and an empty region.
    std::string language = text.substr(0, text.find_first_of("_-"));
    // The size test protects substr, which throws when it starts past the end: for "de" the start
    // would be 3 in a text of 2. "pt_BR" gives "br".
    std::string region = language.size() < text.size() ? text.substr(language.size() + 1) : std::string();
    if (language == "zh") {
        // The region decides the script: "zh_TW" becomes ChineseTraditional, while "zh_CN" and a
        // bare "zh" become ChineseSimplified.
        if (region == "tw" || region == "hk" || region == "mo" || region == "hant")
            return SystemLanguage::ChineseTraditional;
        return SystemLanguage::ChineseSimplified;
    }
    // The table knows Norwegian only as "no", so without this line "nb_NO" would end as Unknown.
    if (language == "nb" || language == "nn") return SystemLanguage::Norwegian;
    // The null test must come first, since comparing a std::string with a null pointer is
    // undefined.
    for (const auto& info : kLanguages)
        if (info.code && language == info.code) return info.value;
    return SystemLanguage::Unknown;
}

} // namespace kx::engine
