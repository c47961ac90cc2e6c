/*
 * Keeps typed key-value settings in memory and stores them in a single JSON file. Getters and
 * setters go through Loaded, which reads the file on first use; changes stay in memory and set a
 * dirty mark until Save writes the whole set. An entry is stored with its type name, so 1 as an
 * int and 1 as a float stay distinct after a reload. Loaded also asserts the main thread, as the
 * shared state has no lock.
 */
#include "platform/engine/PlayerPrefs.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/detail/Resets.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <map>
#include <optional>
#include <variant>

namespace kx::engine {

namespace {

using Value = std::variant<int, float, std::string>;

struct Prefs {
    // Means that loading was attempted, not that a file was found.
    bool loaded = false;
    bool dirty = false;
    std::map<std::string, Value, std::less<>> values;
};

Prefs& ThePrefs() {
    // Never freed, so the settings remain usable by code that runs while static objects are
    // destroyed at exit.
    static Prefs* prefs = new Prefs();
    return *prefs;
}

// A float setting may be NaN or infinite; plain JSON cannot hold those and one such value would
// make the whole file unreadable. Iterative, so a damaged file nested deeply cannot exhaust the stack.
constexpr unsigned kJsonFlags = rapidjson::kParseNanAndInfFlag | rapidjson::kParseIterativeFlag;

std::filesystem::path PrefsFile() {
    return std::filesystem::path(Application::persistentDataPath()) / std::string(PlayerPrefs::kFileName);
}

// Why the text is not a settings file, or nothing when it is (values then filled in).
std::optional<std::string> Parse(const std::string& text, std::map<std::string, Value, std::less<>>& values) {
    rapidjson::Document doc;
    doc.Parse<kJsonFlags>(text.c_str(), text.size());
    if (doc.HasParseError()) return "not JSON";
    if (!doc.IsObject() || !doc.HasMember("format") || !doc["format"].IsString() ||
        doc["format"].GetString() != PlayerPrefs::kFormat)
        return "not a settings file";
    auto entries = doc.FindMember("entries");
    if (entries == doc.MemberEnd() || !entries->value.IsObject()) return "no entries";
    // Entries go into values as they are read, so a bad one leaves the earlier ones behind; the
    // caller must discard the map on failure.
    for (const auto& m : entries->value.GetObject()) {
        if (!m.value.IsObject()) return "bad entry";
        auto type = m.value.FindMember("type"), value = m.value.FindMember("value");
        if (type == m.value.MemberEnd() || value == m.value.MemberEnd() || !type->value.IsString())
            return "bad entry";
        std::string_view t = type->value.GetString();
        const auto& v = value->value;
        std::string key(m.name.GetString(), m.name.GetStringLength());
        // The JSON number has to suit the named type: 3 passes as int or float, 2.5 only as float.
        if (t == "int" && v.IsInt()) {
            values[key] = v.GetInt();
        } else if (t == "float" && v.IsNumber()) {
            values[key] = static_cast<float>(v.GetDouble());
        } else if (t == "string" && v.IsString()) {
            values[key] = std::string(v.GetString(), v.GetStringLength());
        } else {
            return "bad entry";
        }
    }
    return std::nullopt;
}

Prefs& Loaded() {
    KX_ASSERT_MAIN_THREAD();
    Prefs& p = ThePrefs();
    if (p.loaded) return p;
    // Set before reading, so a missing or damaged file is tried once and not again on each access.
    p.loaded = true;
    if (Application::persistentDataPath().empty()) return p;
    auto text = ReadWholeFile(PrefsFile());
    if (!text) return p;
    std::map<std::string, Value, std::less<>> values;
    if (auto problem = Parse(*text, values)) {
        Debug::LogWarning("PlayerPrefs file " + PrefsFile().string() + " is damaged (" + *problem +
                          "); starting with empty settings");
        // dirty stays false, so the damaged file is left in place until a change is saved over it.
        return p;
    }
    p.values = std::move(values);
    return p;
}

template <class T> T Get(std::string_view key, T fallback) {
    Prefs& p = Loaded();
    auto it = p.values.find(key);
    if (it == p.values.end()) return fallback;
    // There is no conversion between types: after SetInt stores 3, GetFloat for the same key
    // returns its fallback.
    if (const T* v = std::get_if<T>(&it->second)) return *v;
    return fallback;
}

void Set(std::string_view key, Value value) {
    Prefs& p = Loaded();
    p.values.insert_or_assign(std::string(key), std::move(value));
    p.dirty = true;
}

} // namespace

void PlayerPrefs::SetInt(std::string_view key, int value) {
    Set(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void PlayerPrefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}
int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return Get<int>(key, defaultValue);
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return Get<float>(key, defaultValue);
}
std::string PlayerPrefs::GetString(std::string_view key, std::string_view defaultValue) {
    return Get<std::string>(key, std::string(defaultValue));
}

bool PlayerPrefs::HasKey(std::string_view key) {
    return Loaded().values.count(key) > 0;
}

void PlayerPrefs::DeleteKey(std::string_view key) {
    Prefs& p = Loaded();
    // Deleting an absent key leaves dirty alone and so causes no write.
    if (auto it = p.values.find(key); it != p.values.end()) {
        p.values.erase(it);
        p.dirty = true;
    }
}

void PlayerPrefs::DeleteAll() {
    Prefs& p = Loaded();
    p.values.clear();
    // Set even if the map was already empty, so that the next Save also replaces a damaged file.
    p.dirty = true;
}

bool PlayerPrefs::Save() {
    Prefs& p = Loaded();
    if (!p.dirty) return true;
    if (Application::persistentDataPath().empty()) {
        Debug::LogError("PlayerPrefs not saved: the persistent data path is not set");
        return false;
    }
    rapidjson::StringBuffer buffer;
    // Without kWriteNanAndInfFlag the writer refuses NaN and infinity; Parse reads them back with
    // the matching flag.
    rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>, rapidjson::CrtAllocator,
                      rapidjson::kWriteNanAndInfFlag>
        w(buffer);
    w.StartObject();
    w.Key("format");
    w.String(kFormat.data(), static_cast<rapidjson::SizeType>(kFormat.size()));
    w.Key("entries");
    w.StartObject();
    for (const auto& [key, value] : p.values) {
        w.Key(key.c_str(), static_cast<rapidjson::SizeType>(key.size()));
        w.StartObject();
        w.Key("type");
        if (const int* i = std::get_if<int>(&value)) {
            w.String("int");
            w.Key("value");
            w.Int(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            w.String("float");
            w.Key("value");
            // Widening a float to double is exact, so the cast back in Parse restores the same
            // finite number.
            w.Double(*f);
        } else {
            const auto& s = std::get<std::string>(value);
            w.String("string");
            w.Key("value");
            w.String(s.c_str(), static_cast<rapidjson::SizeType>(s.size()));
        }
        w.EndObject();
    }
    w.EndObject();
    w.EndObject();
    std::string error;
    if (!WriteFileAtomically(PrefsFile(), std::string_view(buffer.GetString(), buffer.GetSize()), &error)) {
        Debug::LogError("PlayerPrefs not saved: " + error);
        return false;
    }
    // Cleared only once the write has succeeded, so a failed save can be tried again.
    p.dirty = false;
    return true;
}

void detail::ResetPlayerPrefs() {
    // Unsaved changes are dropped too; with loaded false again, the next access rereads the file.
    ThePrefs() = Prefs{};
}

void detail::FlushPlayerPrefs() {
    // Asks ThePrefs instead of Loaded, so a run that never touched the settings does not read the
    // file here. The path check avoids the error that Save would log.
    if (ThePrefs().loaded && ThePrefs().dirty && !Application::persistentDataPath().empty())
        PlayerPrefs::Save();
}

} // namespace kx::engine
