#include "tools/kxshell/AppManifest.h"

#include "platform/engine/AtomicFile.h"

#include <rapidjson/document.h>

namespace kx::kxshell {

namespace {

// A relative path that stays inside its directory: no root, no "..".
bool StaysInside(const std::filesystem::path& p) {
    if (p.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

} // namespace

std::optional<AppManifest> LoadAppManifest(const std::filesystem::path& appDir, std::string& error) {
    const auto file = appDir / "app.json";
    auto text = engine::ReadWholeFile(file);
    if (!text) {
        error = "no application at " + appDir.string() + " (cannot read " + file.string() + ")";
        return std::nullopt;
    }
    rapidjson::Document doc;
    doc.Parse(text->c_str(), text->size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = file.string() + " is not a JSON object";
        return std::nullopt;
    }
    auto format = doc.FindMember("format");
    if (format == doc.MemberEnd() || !format->value.IsString() || format->value.GetString() != kAppFormat) {
        error = file.string() + " is not an application description (its \"format\" must be \"" +
                std::string(kAppFormat) + "\")";
        return std::nullopt;
    }
    AppManifest app;
    if (auto name = doc.FindMember("name"); name != doc.MemberEnd() && name->value.IsString())
        app.name = name->value.GetString();
    auto scenes = doc.FindMember("scenes");
    if (scenes == doc.MemberEnd() || !scenes->value.IsArray() || scenes->value.Empty()) {
        error = file.string() + " lists no scenes";
        return std::nullopt;
    }
    for (const auto& s : scenes->value.GetArray()) {
        auto path = s.IsObject() ? s.FindMember("path") : s.MemberEnd();
        auto sceneFile = s.IsObject() ? s.FindMember("file") : s.MemberEnd();
        if (!s.IsObject() || path == s.MemberEnd() || !path->value.IsString() || sceneFile == s.MemberEnd() ||
            !sceneFile->value.IsString()) {
            error = file.string() + ": each scene needs a \"path\" and a \"file\" text";
            return std::nullopt;
        }
        std::filesystem::path relative(sceneFile->value.GetString());
        if (!StaysInside(relative)) {
            error = file.string() + ": scene file '" + relative.string() +
                    "' is outside the application directory";
            return std::nullopt;
        }
        if (!std::filesystem::is_regular_file(appDir / relative)) {
            error = file.string() + ": scene file '" + relative.string() + "' does not exist";
            return std::nullopt;
        }
        app.scenes.push_back({path->value.GetString(), (appDir / relative).string()});
    }
    return app;
}

} // namespace kx::kxshell
