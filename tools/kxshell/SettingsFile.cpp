/*
 * Turns settings.json into a flat map of texts, checking one layer at a time: readable, a JSON
 * object, the right format mark, then the values. The first failed check puts the file's place and
 * the reason in error and returns nullopt, so a caller never gets a half-read map. A missing file
 * is no failure and gives an empty map.
 */
#include "tools/kxshell/SettingsFile.h"

#include <rapidjson/document.h>

namespace kx::kxshell {

std::optional<Settings> LoadSettings(const engine::ApplicationPackage& app, std::string& error) {
    if (!app.Has("settings.json")) return Settings{};
    // A package at /a/b is reported as /a/b!/settings.json, a directory as /a/b/settings.json.
    const std::string where = app.root().string() + (app.isPackage() ? "!/settings.json" : "/settings.json");
    std::string readError;
    auto text = app.Read("settings.json", &readError);
    if (!text) {
        error = "cannot read " + where + ": " + readError;
        return std::nullopt;
    }
    rapidjson::Document doc;
    // Iterative: a deeply nested file cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(text->c_str(), text->size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = where + " is not a JSON object";
        return std::nullopt;
    }
    auto format = doc.FindMember("format");
    // The end check comes first because the later tests dereference the iterator.
    if (format == doc.MemberEnd() || !format->value.IsString() ||
        format->value.GetString() != kSettingsFormat) {
        error = where + " is not a settings file (its \"format\" must be \"" + std::string(kSettingsFormat) +
                "\")";
        return std::nullopt;
    }
    Settings settings;
    auto values = doc.FindMember("settings");
    if (values == doc.MemberEnd()) return settings;
    if (!values->value.IsObject()) {
        error = where + ": \"settings\" must be an object of texts";
        return std::nullopt;
    }
    for (const auto& member : values->value.GetObject()) {
        if (!member.value.IsString()) {
            error = where + ": setting \"" + std::string(member.name.GetString()) + "\" must be a text";
            return std::nullopt;
        }
        // If a key is repeated the last one wins: {"a":"1","a":"2"} gives a = 2.
        settings.insert_or_assign(member.name.GetString(), member.value.GetString());
    }
    return settings;
}

} // namespace kx::kxshell
