#pragma once

#include "platform/engine/Exceptions.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/framework/LuaManager.h"
#include "platform/framework/LuaValue.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/util/text/Text.h"

#include <rapidjson/document.h>

#include <chrono>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

namespace kx {

// Helpers the shell and the scripts share: calls into the scripts by name, loose conversions of
// script and JSON values, the shell's data paths per platform, MD5 texts and scene-object
// lookups. Keeps no state (the Lua host lookup is cached until the facade changes); main thread
// only (the engine and Lua are).
class Util {
public:
    using LuaResults = framework::LuaResults;
    using LuaValue = framework::LuaValue;
    using TimePoint = std::chrono::system_clock::time_point;

    // Numbers, the way the scripts' runtime converts loosely typed values: a number rounds
    // halves to even, a text must hold an integer (Int, Long) or a number (Float), a boolean is
    // 1 or 0, nil is 0. OverflowException / FormatException otherwise.
    static int32_t Int(double value);
    static int32_t Int(std::string_view text);
    static int64_t Long(double value);
    static int64_t Long(std::string_view text);
    // Single precision, then rounded to 2 decimals (halves to even).
    static float Float(double value);
    static float Float(std::string_view text);

    // [min, max) for integers; [min, max] for floats (the engine's random source).
    static int Random(int min, int max);
    static float Random(float min, float max);
    // The text after the last "_" (the whole text without one).
    static std::string Uid(std::string_view text);
    // Milliseconds since 1970-01-01 00:00:00 UTC.
    static int64_t GetTime();
    // "<d>天<h>小时<m>分钟<s>秒<ms>毫秒" of |t1 - t2|; t2 becomes t1.
    static std::string DateDiff(TimePoint t1, TimePoint& t2);

    static engine::GameObject* Child(engine::GameObject* go, std::string_view path);
    static engine::GameObject* Child(engine::Transform* t, std::string_view path);
    static engine::GameObject* Peer(engine::GameObject* go, std::string_view path);
    static engine::GameObject* Peer(engine::Transform* t, std::string_view path);
    // Destroys every child of t, last first.
    static void ClearChild(engine::Transform* t);

    // 32 lowercase hexadecimal digits.
    static std::string md5(std::string_view text);
    // Any failure raises std::runtime_error("md5file() fail, error:" + reason).
    static std::string md5file(const std::string& path);
    // FileNotFoundException when it cannot be read.
    static std::string GetFileText(const std::string& path);

    static void ClearMemory();
    static bool NetAvailable();
    static bool IsWifi();
    static void Log(std::string_view text);
    static void LogWarning(std::string_view text);
    static void LogError(std::string_view text);
    static bool CheckEnvironment() { return true; }
    static int CheckRuntimeFile();

    // The shell's data directory (created off mobile platforms), ending in "/".
    static std::string DataPath();
    static std::string GetRelativePath();
    static std::string AppContentPath();

    // The Lua host registered as "LuaManager", or null.
    static framework::LuaManager* LuaHost();
    // Calls module + "." + func; nullopt without a Lua host. R as for LuaManager::CallFunction
    // (every result by default). A script error, a missing function included, is thrown as
    // lua::LuaException.
    template <class R = LuaResults, class... A>
    static std::optional<R> CallMethod(std::string_view module, std::string_view func, A&&... args) {
        static_assert(!std::is_void_v<R>, "call a script entry through Call when no result is read");
        framework::LuaManager* host = LuaHost();
        if (!host) return std::nullopt;
        // The results are made in the optional's own storage, never moved into it.
        struct Results {
            framework::LuaManager* host;
            std::string_view module, func;
            std::tuple<A&&...> args;
            operator R() {
                return std::apply(
                    [this](auto&&... a) { return host->CallMethod<R>(module, func, std::forward<decltype(a)>(a)...); },
                    std::move(args));
            }
        };
        return std::optional<R>(std::in_place, Results{host, module, func, std::forward_as_tuple(std::forward<A>(args)...)});
    }
    static lua::LuaFunction GetLuaMethod(std::string_view module, std::string_view func);

    // Calls a script entry, its results unused; false without a Lua host or when an optional
    // entry is not defined. Errors as for CallMethod.
    template <class... A> static bool Call(const ScriptEntry& entry, A&&... args) {
        framework::LuaManager* host = LuaHost();
        if (!host || (entry.optional && !host->GetFunction(entry.path()))) return false;
        host->CallMethod<void>(entry.table.empty() ? entry.function : entry.table,
                               entry.table.empty() ? std::string_view{} : entry.function,
                               std::forward<A>(args)...);
        return true;
    }
    // The same in protected mode: a script error is logged ("LuaException: ...") and false returned.
    template <class... A> static bool SafeCall(const ScriptEntry& entry, A&&... args) {
        try {
            return Call(entry, std::forward<A>(args)...);
        } catch (const lua::LuaException& e) {
            framework::LuaManager::LogException(e.what());
            return false;
        }
    }

    // table[key] read as T: int32_t / int64_t (the value's text as an integer), float (as a
    // number), std::string (the text), bool ("True"/"False", any case) or LuaResults (the array
    // part of a table value; InvalidCastException for anything else). nil gives T's default;
    // a text that does not parse throws FormatException.
    template <class T> static T GetLuaTableValue(const lua::LuaTable& table, const std::string& key);
    // data[key] of a JSON object read as T: bool, int32_t, int64_t, float (the node's text
    // parsed), std::string (the node's text) or const rapidjson::Value* (the node). A missing
    // key or null gives the default.
    template <class T> static T GetJsonValue(const rapidjson::Value& data, std::string_view key);
    // The value of the n-th entry in enumeration order, or the default.
    template <class T, class Dictionary> static T GetDictionaryObject(const Dictionary& dictionary, int n);

    // The T on the child at path under obj (a scene object, transform or component), or null.
    template <class T, class Obj> static T* Get(Obj* obj, std::string_view path);
    // Destroys the T components of obj (a scene object or transform) and adds a new one.
    template <class T, class Obj> static T* Add(Obj* obj);

    // The text of a Lua value as the scripts' runtime prints it ("5", "2.5", "True", "table").
    static std::string LuaValueText(const LuaValue& value);
    // The text of a JSON node: a string as is, numbers printed, objects and arrays as JSON.
    static std::string JsonNodeText(const rapidjson::Value& node);

private:
    // A value's text read as T, the way GetLuaTableValue and GetJsonValue read it.
    template <class T> static T FromText(const std::string& valueText);
};

template <class T> T Util::FromText(const std::string& valueText) {
    if constexpr (std::is_same_v<T, std::string>)
        return valueText;
    else if constexpr (std::is_same_v<T, float>)
        return static_cast<float>(text::ParseDouble(valueText));
    else if constexpr (std::is_same_v<T, bool>)
        return text::ParseBool(valueText);
    else
        return text::ParseInt<T>(valueText);
}

template <class T> T Util::GetLuaTableValue(const lua::LuaTable& table, const std::string& key) {
    static_assert(std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> || std::is_same_v<T, float> ||
                      std::is_same_v<T, std::string> || std::is_same_v<T, bool> ||
                      std::is_same_v<T, LuaResults>,
                  "GetLuaTableValue reads integers, floats, texts, booleans or arrays");
    const LuaValue value = table.Get<LuaValue>(key);
    if (std::holds_alternative<std::monostate>(value)) return T{};
    if constexpr (std::is_same_v<T, LuaResults>) {
        const auto* array = std::get_if<lua::LuaTable>(&value);
        if (!array) throw InvalidCastException("Specified cast is not valid: '" + key + "' is not a table");
        LuaResults items;
        const std::size_t length = array->Length();
        items.reserve(length);
        for (std::size_t i = 1; i <= length; ++i)
            items.push_back(array->Get<LuaValue>(static_cast<double>(i)));
        return items;
    } else {
        return FromText<T>(LuaValueText(value));
    }
}

template <class T> T Util::GetJsonValue(const rapidjson::Value& data, std::string_view key) {
    static_assert(std::is_same_v<T, bool> || std::is_same_v<T, int32_t> || std::is_same_v<T, int64_t> ||
                      std::is_same_v<T, float> || std::is_same_v<T, std::string> ||
                      std::is_same_v<T, const rapidjson::Value*>,
                  "GetJsonValue reads booleans, integers, floats, texts or nodes");
    if (!data.IsObject()) return T{};
    auto member = data.FindMember(rapidjson::Value(rapidjson::StringRef(key.data(), key.size())));
    if (member == data.MemberEnd() || member->value.IsNull()) return T{};
    const rapidjson::Value& node = member->value;
    if constexpr (std::is_same_v<T, const rapidjson::Value*>) {
        return &node;
    } else {
        return FromText<T>(JsonNodeText(node));
    }
}

template <class T, class Dictionary> T Util::GetDictionaryObject(const Dictionary& dictionary, int n) {
    if (n < 0 || dictionary.size() <= static_cast<std::size_t>(n)) return T{};
    auto it = dictionary.begin();
    std::advance(it, n);
    return it->second;
}

template <class T, class Obj> T* Util::Get(Obj* obj, std::string_view path) {
    static_assert(std::is_base_of_v<engine::Component, Obj> || std::is_same_v<Obj, engine::GameObject>,
                  "Get starts from a scene object, a transform or a component");
    if (!obj) return nullptr;
    engine::Transform* child = obj->transform().Find(path);
    return child ? child->gameObject()->template GetComponent<T>() : nullptr;
}

template <class T, class Obj> T* Util::Add(Obj* obj) {
    static_assert(std::is_same_v<Obj, engine::Transform> || std::is_same_v<Obj, engine::GameObject>,
                  "Add works on a scene object or a transform");
    if (!obj) return nullptr;
    engine::GameObject* go = obj->transform().gameObject();
    for (T* existing : go->template GetComponents<T>())
        engine::Destroy(existing);
    return go->template AddComponent<T>();
}

} // namespace kx
