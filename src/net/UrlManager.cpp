/*
 * Keeps two sets of settings: a configuration read from local JSON files, and a text dictionary
 * filled from server replies. OnInitUrl rebuilds the first from defaults, at most one file and a
 * flag derived from the game key, without touching the dictionary. Replies accumulate in the
 * dictionary, where lookups treat a missing key as empty text.
 */
#include "src/net/UrlManager.h"

#include "src/net/JsonValue.h"
#include "src/resources/PathConst.h"
#include "src/util/text/Text.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Debug.h"

#include <rapidjson/document.h>

namespace kx {
namespace {

// The text a server value is kept as.
std::string ValueText(const rapidjson::Value& value) {
    // Strings are copied by length, so embedded zero bytes survive. Null becomes empty text, while
    // numbers, arrays and objects go through JsonToText.
    if (value.IsString()) return std::string(value.GetString(), value.GetStringLength());
    if (value.IsNull()) return {};
    if (value.IsBool()) return value.GetBool() ? "True" : "False";
    return JsonToText(value);
}

std::optional<std::string> ReadFile(const std::string& path) {
    if (UrlManager::ReadConfigFile) return UrlManager::ReadConfigFile(path);
    return engine::ReadWholeFile(path);
}

// A missing or null member leaves the field as it was, which lets a partial file keep the defaults
// for the rest.
void ReadField(const rapidjson::Value& object, const char* name, std::string& field) {
    auto member = object.FindMember(name);
    if (member != object.MemberEnd() && !member->value.IsNull()) field = ValueText(member->value);
}

} // namespace

void UrlManager::OnInitUrl() {
    m_serverConfig = ServerConfig{};
    const std::string overrides[] = {
        engine::Application::persistentDataPath() + "/" + PathConst::GAME_CONFIG_FILE_NAME_EX,
        engine::Application::streamingAssetsPath() + "/" + PathConst::GAME_CONFIG_FILE_NAME_EX,
    };
    std::optional<std::string> bytes;
    for (const auto& path : overrides) {
        // The first file found wins, even an empty one. If its content is malformed, Apply throws
        // and no later path is tried.
        if ((bytes = ReadFile(path))) {
            Apply(*bytes, "gameconfigEx");
            break;
        }
    }
    if (!bytes) {
        std::string path =
            engine::Application::streamingAssetsPath() + "/" + PathConst::GAME_CONFIG_FILE_NAME;
        engine::Debug::Log("===--- GameConfig Path = " + path);
        if ((bytes = ReadFile(path))) Apply(*bytes, "gameconfig");
    }
    // The default key "47_312_5_6" splits to "47", and 47 > 100 gives false; a key starting with
    // "101_" would give true.
    auto firstPart = text::Split(m_serverConfig.gameKey, '_').front();
    isOutPackage = text::ParseInt<int32_t>(firstPart) > 100;
}

void UrlManager::Apply(const std::string& jsonText, const char* label) {
    rapidjson::Document json;
    // Iterative, and bounded in depth below: the fields are written out as text recursively.
    json.Parse<rapidjson::kParseIterativeFlag>(jsonText.data(), jsonText.size());
    if (json.HasParseError() || !json.IsObject()) {
        throw FormatException(std::string(label) + ".json is not a JSON object");
    }
    // Checked before any field is assigned, so a rejected file changes nothing in m_serverConfig.
    if (NestsDeeperThan(json, MAX_JSON_DEPTH))
        throw FormatException(std::string(label) + ".json is nested too deeply");
    ReadField(json, "gameUrl", m_serverConfig.gameUrl);
    ReadField(json, "source", m_serverConfig.source);
    ReadField(json, "gameKey", m_serverConfig.gameKey);
    engine::Debug::Log("jsonStr  " + jsonText + ",usePos=" + label);
}

void UrlManager::ParseServerJson(const rapidjson::Value& json) {
    if (!json.IsObject() || NestsDeeperThan(json, MAX_JSON_DEPTH)) return;
    for (const auto& member : json.GetObject()) {
        std::string_view name(member.name.GetString(), member.name.GetStringLength());
        if (name == "code" || name == "action_id" || name == "log_content") continue;
        // A repeated name takes the newest value, and names absent from this reply keep their
        // earlier ones.
        m_serverUrlDic.insert_or_assign(std::string(name), ValueText(member.value));
    }
}

void UrlManager::ParseServerJson(std::string_view jsonText) {
    rapidjson::Document json;
    json.Parse<rapidjson::kParseIterativeFlag>(jsonText.data(), jsonText.size());
    if (!json.HasParseError()) ParseServerJson(json);
}

std::string UrlManager::GetServerData(const std::string& key) const {
    auto found = m_serverUrlDic.find(key);
    return found == m_serverUrlDic.end() ? std::string() : found->second;
}

// False for a missing, null or empty "isss" and for "0"; other text, such as "1", gives true.
bool UrlManager::isReview() const {
    std::string value = GetServerData("isss");
    return !(value.empty() || value == "0");
}

} // namespace kx
