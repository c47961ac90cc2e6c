/*
 * Reads the JSON script into reply lists and picks the replies for an incoming event. Parse builds
 * the whole script or throws at the first problem, using ParseReply for single replies and
 * ParseList for lists. RepliesTo then chooses by event and counts how often a scripted event was
 * asked for. That count lives in the script, so all callers advance the same sequence, under
 * m_lock.
 */
#include "tools/kxserve/ReplyScript.h"

#include "src/net/JsonValue.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace kx::serve {
namespace {

// A single reply becomes a list of one. An empty array is refused, because RepliesTo indexes with
// size() - 1, which would wrap round for size 0.
std::vector<ScriptedReply> ParseList(const rapidjson::Value& value, bool needsEvent) {
    std::vector<ScriptedReply> list;
    if (value.IsArray()) {
        for (const auto& item : value.GetArray())
            list.push_back(ReplyScript::ParseReply(item, needsEvent));
    } else {
        list.push_back(ReplyScript::ParseReply(value, needsEvent));
    }
    if (list.empty()) throw std::runtime_error("an empty list of replies");
    return list;
}

} // namespace

// By default a login is answered with an empty object, not with the request's own payload. A
// scripted "login" replaces this reply whole, including the {}.
ReplyScript::ReplyScript() {
    m_login.payloadJson = "{}";
}

// Written out because a std::mutex cannot be moved: the new script gets its own unlocked one. The
// lock of `other` is not taken, so no other thread may be using it.
ReplyScript::ReplyScript(ReplyScript&& other) noexcept
    : m_events(std::move(other.m_events)), m_used(std::move(other.m_used)), m_login(std::move(other.m_login)),
      m_onConnect(std::move(other.m_onConnect)), m_onLogin(std::move(other.m_onLogin)) {}

ScriptedReply ReplyScript::ParseReply(const rapidjson::Value& value, bool needsEvent) {
    if (!value.IsObject()) throw std::runtime_error("a reply must be a JSON object");
    if (NestsDeeperThan(value, kMaxDepth))
        throw std::runtime_error("a reply nests deeper than " + std::to_string(kMaxDepth) + " levels");
    ScriptedReply reply;
    // A repeated member overwrites the earlier one. A known name with a wrong type, or a negative
    // delayMs, falls through to the same error as an unknown name.
    for (const auto& member : value.GetObject()) {
        std::string name = member.name.GetString();
        const auto& v = member.value;
        if (name == "e" && v.IsInt())
            reply.e = v.GetInt();
        else if (name == "r" && v.IsInt())
            reply.r = v.GetInt();
        else if (name == "p")
            reply.payloadJson = JsonToText(v);
        else if (name == "gzip" && v.IsBool())
            reply.gzip = v.GetBool();
        else if (name == "delayMs" && v.IsInt() && v.GetInt() >= 0)
            reply.delayMs = v.GetInt();
        else if (name == "silent" && v.IsBool())
            reply.silent = v.GetBool();
        else if (name == "close" && v.IsBool())
            reply.close = v.GetBool();
        else
            throw std::runtime_error("unknown or mistyped reply member \"" + name + "\"");
    }
    if (needsEvent && !reply.e) throw std::runtime_error("a push needs \"e\"");
    return reply;
}

ReplyScript ReplyScript::Parse(const std::string& jsonText) {
    // Iterative, so any nesting parses without exhausting the stack; replies nested beyond
    // the cap are refused.
    JsonPtr parsed = ParseJson(jsonText);
    if (!parsed || !parsed->IsObject()) throw std::runtime_error("the replies file is not a JSON object");
    if (NestsDeeperThan(*parsed, kMaxDepth))
        throw std::runtime_error("the replies file nests deeper than " + std::to_string(kMaxDepth) + " levels");
    const rapidjson::Value& json = *parsed;
    ReplyScript script;
    for (const auto& member : json.GetObject()) {
        std::string name = member.name.GetString();
        if (name == "events" && member.value.IsObject()) {
            for (const auto& event : member.value.GetObject()) {
                int32_t id = 0;
                const std::string_view name(event.name.GetString(), event.name.GetStringLength());
                // The whole name must be a number within 32 bits: 7x and an empty name are
                // refused. 7 and 07 are the same event, and the later entry replaces the earlier.
                auto [end, failed] = std::from_chars(name.data(), name.data() + name.size(), id);
                if (failed != std::errc() || end != name.data() + name.size())
                    throw std::runtime_error("event \"" + std::string(name) + "\" is not a number");
                script.m_events[id] = ParseList(event.value, false);
            }
        } else if (name == "login") {
            script.m_login = ParseReply(member.value, false);
        } else if (name == "onConnect") {
            script.m_onConnect = ParseList(member.value, true);
        } else if (name == "onLogin") {
            script.m_onLogin = ParseList(member.value, true);
        } else {
            throw std::runtime_error("unknown member \"" + name + "\" in the replies file");
        }
    }
    return script;
}

std::vector<ScriptedReply> ReplyScript::RepliesTo(int32_t event) {
    std::lock_guard guard(m_lock);
    auto found = m_events.find(event);
    std::vector<ScriptedReply> replies;
    if (found != m_events.end()) {
        size_t& used = m_used[event];
        // With two replies listed, `used` runs 0, 1, 2 and the index 0, 1, 1, so the last reply
        // repeats.
        replies.push_back(found->second[std::min(used, found->second.size() - 1)]);
        ++used;
    } else if (event == 1 || event == 3) {
        replies.push_back(m_login);
    } else {
        replies.push_back(ScriptedReply{});
    }
    // The pushes come after the reply, also when event 1 or 3 has its own entry in the script.
    if (event == 1 || event == 3) replies.insert(replies.end(), m_onLogin.begin(), m_onLogin.end());
    return replies;
}

} // namespace kx::serve
