#include "tools/kxshell/AppManifest.h"

#include "tools/kxshell/AppModule.h"

#include <rapidjson/document.h>

#include <filesystem>

namespace kx::kxshell {

namespace {

// A relative path that stays inside the application: no root, no "..".
bool StaysInside(const std::string& file) {
    const std::filesystem::path p(file);
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

// The text member of a scene entry, or null when the entry is not an object or has no such text.
const rapidjson::Value* TextMember(const rapidjson::Value& entry, const char* name) {
    if (!entry.IsObject()) return nullptr;
    auto member = entry.FindMember(name);
    return member != entry.MemberEnd() && member->value.IsString() ? &member->value : nullptr;
}

} // namespace

std::optional<AppManifest> LoadAppManifest(const engine::ApplicationPackage& app, std::string& error) {
    const std::string where = app.root().string() + (app.isPackage() ? "!/app.json" : "/app.json");
    std::string readError;
    auto text = app.Read("app.json", &readError);
    if (!text) {
        error = "no application at " + app.root().string() + " (cannot read " + where + ": " + readError + ")";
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
    if (format == doc.MemberEnd() || !format->value.IsString() || format->value.GetString() != kAppFormat) {
        error = where + " is not an application description (its \"format\" must be \"" +
                std::string(kAppFormat) + "\")";
        return std::nullopt;
    }
    AppManifest manifest;
    if (auto name = doc.FindMember("name"); name != doc.MemberEnd() && name->value.IsString())
        manifest.name = name->value.GetString();
    if (auto native = doc.FindMember("nativeModule"); native != doc.MemberEnd()) {
        if (!native->value.IsString() ||
            !IsBareModuleName({native->value.GetString(), native->value.GetStringLength()})) {
            error = where + ": \"nativeModule\" must be a bare file name (no \"/\", \"\\\" or \"..\")";
            return std::nullopt;
        }
        manifest.nativeModule.assign(native->value.GetString(), native->value.GetStringLength());
    }
    auto scenes = doc.FindMember("scenes");
    if (scenes == doc.MemberEnd() || !scenes->value.IsArray() || scenes->value.Empty()) {
        error = where + " lists no scenes";
        return std::nullopt;
    }
    for (const auto& s : scenes->value.GetArray()) {
        const rapidjson::Value* path = TextMember(s, "path");
        const rapidjson::Value* sceneFile = TextMember(s, "file");
        if (!path || !sceneFile) {
            error = where + ": each scene needs a \"path\" and a \"file\" text";
            return std::nullopt;
        }
        const std::string file = sceneFile->GetString();
        if (!StaysInside(file)) {
            error = where + ": scene file '" + file + "' is outside the application";
            return std::nullopt;
        }
        if (!app.Has(file)) {
            error = where + ": scene file '" + file + "' does not exist";
            return std::nullopt;
        }
        manifest.scenes.emplace_back(path->GetString(), file);
    }
    return manifest;
}

} // namespace kx::kxshell
