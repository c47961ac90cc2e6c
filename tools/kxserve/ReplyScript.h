#pragma once

#include <rapidjson/document.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace kx::serve {

// One packet the game server sends: to a request (event and payload default to the request's) or
// unsolicited (a push, which names its event).
struct ScriptedReply {
    std::optional<int32_t> e;
    int32_t r = 1;
    std::optional<std::string> payloadJson; // JSON text of "p"
    bool gzip = false;
    int delayMs = 0;
    bool silent = false; // send nothing
    bool close = false;  // close the connection afterwards
};

// The game server's script, read from a JSON file:
//   {"events": {"7": reply or [reply, ...]}, "login": reply, "onConnect": [push, ...], "onLogin": [push,
//   ...]} reply = {"e"?, "r"?, "p"?, "gzip"?, "delayMs"?, "silent"?, "close"?}
// A list of replies is used in turn, the last one repeating. Events without an entry are echoed
// with r = 1 and the request's "p"; the login events 1 and 3 get "login" (default r = 1, "p" {}),
// followed by the "onLogin" pushes.
class ReplyScript {
public:
    // Replies and pushes nest at most this deep.
    static constexpr int kMaxDepth = 512;

    ReplyScript();
    ReplyScript(ReplyScript&& other) noexcept;

    // Throws std::runtime_error naming the problem.
    static ReplyScript Parse(const std::string& jsonText);

    std::vector<ScriptedReply> RepliesTo(int32_t event);
    const std::vector<ScriptedReply>& onConnect() const { return m_onConnect; }

    static ScriptedReply ParseReply(const rapidjson::Value& value, bool needsEvent);

private:
    std::mutex m_lock;
    std::map<int32_t, std::vector<ScriptedReply>> m_events;
    std::map<int32_t, size_t> m_used;
    ScriptedReply m_login;
    std::vector<ScriptedReply> m_onConnect;
    std::vector<ScriptedReply> m_onLogin;
};

} // namespace kx::serve
