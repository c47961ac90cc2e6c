#pragma once

#include "src/net/ServerConfig.h"

#include "platform/engine/Behaviour.h"

#include <rapidjson/document.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace kx {

// The local game configuration and the server data the configuration server returns.
class UrlManager : public engine::Behaviour {
public:
    static constexpr std::string_view kManagerName = "Url";

    // Reads a file by path, also inside the application package; none when absent. Plain files by
    // default; the boot installs the packaged-file search.
    static inline std::function<std::optional<std::string>(const std::string& path)> ReadConfigFile;

    // Reads "gameconfigEx.json" (persistent data, then streaming assets) or else "gameconfig.json"
    // from the streaming assets; defaults without either. Throws kx::FormatException when the file
    // is not a JSON object (or nests deeper than MAX_JSON_DEPTH) or the game key does not start
    // with an integer.
    void OnInitUrl();
    // Merges a reply object: every member except "code", "action_id" and "log_content", as text.
    // A reply nested deeper than MAX_JSON_DEPTH merges nothing.
    void ParseServerJson(const rapidjson::Value& json);
    // The same for a reply's JSON text; text that is not a JSON object merges nothing.
    void ParseServerJson(std::string_view jsonText);

    std::string GetServerData(const std::string& key) const;
    std::string GetServerDataValue(const std::string& key) const { return GetServerData(key); }
    const std::string& GetGameUrl() const { return m_serverConfig.gameUrl; }
    const std::string& GetAccountUrl() const { return m_serverConfig.gameUrl; }
    const std::string& GetGameKey() const { return m_serverConfig.gameKey; }
    const std::string& GetSource() const { return m_serverConfig.source; }
    bool IsOutPackage() const { return isOutPackage; }
    std::string GetUpdateUrl(bool second) const { return GetServerData(second ? "updateUrl2" : "updateUrl"); }
    std::string GetForceUpdateUrl() const { return GetServerData("force_update_url"); }
    std::string GetLangUpdateUrl() const { return GetServerData("languageUrl"); }
    bool isReview() const;
    bool GetIsShowUpdateView(const std::string& key) const { return GetServerData(key) == "1"; }
    bool GetIsShowUpdateView() const { return false; }

    const ServerConfig& serverConfig() const { return m_serverConfig; }

protected:
    void Awake() override { OnInitUrl(); }

private:
    void Apply(const std::string& jsonText, const char* label);

    ServerConfig m_serverConfig;
    bool isOutPackage = false;
    std::map<std::string, std::string, std::less<>> m_serverUrlDic;
};

} // namespace kx
