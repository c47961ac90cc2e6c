/*
 * Keeps the deployment settings as texts in one map shared by the whole process. Set fills it, and
 * the readers look keys up at the time of the call, so a value must be set before the code that
 * uses it runs.
 */
#include "src/boot/AppSettings.h"

#include "src/util/text/Text.h"

namespace kx {

namespace {

// Built on first use, so a setting can be stored however early the call comes. The transparent
// comparator lets find and contains take a string_view without building a string.
std::map<std::string, std::string, std::less<>>& Values() {
    static std::map<std::string, std::string, std::less<>> values;
    return values;
}

} // namespace

void AppSettings::Set(std::string_view key, std::string value) {
    Values().insert_or_assign(std::string(key), std::move(value));
}

std::string AppSettings::Get(std::string_view key, std::string_view fallback) {
    auto it = Values().find(key);
    return it == Values().end() ? std::string(fallback) : it->second;
}

// An unset key reads as empty text and so gives false. " TRUE " gives true, but "1" and "yes" give
// false.
bool AppSettings::GetBool(std::string_view key) {
    return text::ToLowerInvariant(text::Trim(Get(key))) == "true";
}

bool AppSettings::Has(std::string_view key) {
    return Values().contains(key);
}

const std::map<std::string, std::string, std::less<>>& AppSettings::All() {
    return Values();
}

void AppSettings::Clear() {
    Values().clear();
}

} // namespace kx
