#include "platform/sdkcore/Core.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <list>
#include <memory>
#include <sstream>
#include <thread>
#include <unordered_map>

namespace zuzoruda {

namespace {

struct Answer {
    enum Kind { Null, Int, Text, Pairs } kind = Null;
    int32_t number = 0;
    std::string text;
    std::vector<std::pair<std::string, std::string>> pairs;
};

struct ScriptedOp {
    std::optional<Answer> answer;
    std::optional<std::vector<ScriptedCallback>> callbacks;
};

using Script = std::unordered_map<std::string, ScriptedOp>;

// Threads that fire callbacks. They are joined when the library goes away; a delay still to run
// then is cut short and its callbacks are not fired.
class Workers {
public:
    ~Workers() {
        {
            std::lock_guard lock(m_mutex);
            m_stopping = true;
        }
        m_wake.notify_all();
        std::list<Worker> all;
        {
            std::lock_guard lock(m_mutex);
            all.swap(m_workers);
        }
        for (Worker& worker : all)
            if (worker.thread.joinable()) worker.thread.join();
    }

    template <class F> void Start(F&& work) {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        for (auto it = m_workers.begin(); it != m_workers.end();) {
            if (it->done->load()) {
                it->thread.join();
                it = m_workers.erase(it);
            } else {
                ++it;
            }
        }
        auto done = std::make_shared<std::atomic<bool>>(false);
        m_workers.push_back(Worker{std::thread([done, work = std::forward<F>(work)]() mutable {
                                       work();
                                       done->store(true);
                                   }),
                                   done});
    }

    // Waits for the delay; false when the library is going away.
    bool Sleep(double seconds) {
        std::unique_lock lock(m_mutex);
        if (seconds > 0)
            m_wake.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return m_stopping; });
        return !m_stopping;
    }

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<std::atomic<bool>> done;
    };
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_stopping = false;
    std::list<Worker> m_workers;
};

struct Environment {
    std::mutex mutex;
    std::shared_ptr<const Script> script = std::make_shared<Script>();
    std::string dataDir;
    std::string callLog;
    bool loaded = false;
};

// The core's state outlives its static destructors: the shell may still log, report or call in
// while the process exits.
Environment& Env() {
    static Environment* env = new Environment();
    return *env;
}

Workers& Threads() {
    static Workers workers;
    return workers;
}

std::mutex& FileMutex() {
    static std::mutex* mutex = new std::mutex();
    return *mutex;
}

// Callbacks as the shell registered them.
std::atomic<const void*> g_account[7];
std::atomic<const void*> g_voice[9];

std::string Getenv(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

void Warn(const std::string& text) {
    std::fprintf(stderr, "zuzoruda: %s\n", text.c_str());
}

FireArg ParseFireArg(const rapidjson::Value& value) {
    if (value.IsInt64()) return FI(value.GetInt64());
    if (value.IsBool()) return FI(value.GetBool() ? 1 : 0);
    if (value.IsDouble()) return FI(static_cast<int64_t>(value.GetDouble()));
    if (value.IsString()) {
        const std::string text(value.GetString(), value.GetStringLength());
        if (text == "$thread") return FireArg{FireArg::Thread, 0, {}};
        if (text == "$index") return FireArg{FireArg::Index, 0, {}};
        if (text == "$seq") return FireArg{FireArg::Seq, 0, {}};
        return FireArg{FireArg::Text, 0, text};
    }
    return FireArg{};
}

std::optional<Answer> ParseAnswer(const rapidjson::Value& value) {
    Answer answer;
    if (value.IsNull()) return answer;
    if (value.IsBool()) return Answer{Answer::Int, value.GetBool() ? 1 : 0, {}, {}};
    if (value.IsNumber()) return Answer{Answer::Int, static_cast<int32_t>(value.GetDouble()), {}, {}};
    if (value.IsString()) return Answer{Answer::Text, 0, {value.GetString(), value.GetStringLength()}, {}};
    answer.kind = Answer::Pairs;
    if (value.IsObject()) {
        for (const auto& member : value.GetObject())
            if (member.value.IsString()) answer.pairs.emplace_back(member.name.GetString(), member.value.GetString());
        return answer;
    }
    if (value.IsArray()) {
        for (const auto& pair : value.GetArray())
            if (pair.IsArray() && pair.Size() == 2 && pair[0].IsString() && pair[1].IsString())
                answer.pairs.emplace_back(pair[0].GetString(), pair[1].GetString());
        return answer;
    }
    return std::nullopt;
}

std::shared_ptr<Script> ParseScript(const std::string& path) {
    auto script = std::make_shared<Script>();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Warn("cannot read the script " + path + "; running without one");
        return script;
    }
    std::stringstream text;
    text << in.rdbuf();
    rapidjson::Document doc;
    doc.Parse(text.str().c_str());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("operations") || !doc["operations"].IsObject()) {
        Warn("the script " + path + " is not a zuzoruda script (" +
             (doc.HasParseError() ? rapidjson::GetParseError_En(doc.GetParseError()) : "no \"operations\" object") +
             "); running without one");
        return script;
    }
    for (const auto& op : doc["operations"].GetObject()) {
        if (!op.value.IsObject()) continue;
        ScriptedOp planned;
        if (op.value.HasMember("answer")) planned.answer = ParseAnswer(op.value["answer"]);
        if (op.value.HasMember("callbacks") && op.value["callbacks"].IsArray()) {
            std::vector<ScriptedCallback> callbacks;
            for (const auto& c : op.value["callbacks"].GetArray()) {
                if (!c.IsObject() || !c.HasMember("name") || !c["name"].IsString()) continue;
                ScriptedCallback cb;
                cb.name = c["name"].GetString();
                if (c.HasMember("args") && c["args"].IsArray())
                    for (const auto& a : c["args"].GetArray())
                        cb.args.push_back(ParseFireArg(a));
                if (c.HasMember("delay") && c["delay"].IsNumber()) cb.delay = c["delay"].GetDouble();
                if (c.HasMember("threads") && c["threads"].IsInt()) cb.threads = std::max(1, c["threads"].GetInt());
                if (c.HasMember("repeat") && c["repeat"].IsInt()) cb.repeat = std::max(0, c["repeat"].GetInt());
                callbacks.push_back(std::move(cb));
            }
            planned.callbacks = std::move(callbacks);
        }
        script->emplace(op.name.GetString(), std::move(planned));
    }
    return script;
}

std::shared_ptr<const Script> CurrentScript() {
    Environment& env = Env();
    std::lock_guard lock(env.mutex);
    if (!env.loaded) {
        env.loaded = true;
        env.dataDir = Getenv(kDataDirVariable);
        env.callLog = Getenv(kCallLogVariable);
        const std::string path = Getenv(kScriptVariable);
        env.script = path.empty() ? std::make_shared<Script>() : ParseScript(path);
    }
    return env.script;
}

const ScriptedOp* FindOp(const Script& script, const char* entry) {
    auto it = script.find(entry);
    return it == script.end() ? nullptr : &it->second;
}

void AppendLine(const std::string& file, const std::string& line) {
    std::lock_guard lock(FileMutex());
    if (FILE* out = std::fopen(file.c_str(), "ab")) {
        std::fwrite(line.data(), 1, line.size(), out);
        std::fputc('\n', out);
        std::fclose(out);
    }
}

int32_t IntOf(const FireArg& arg, int thread, int index, int repeat) {
    switch (arg.kind) {
    case FireArg::Int:
        return static_cast<int32_t>(arg.number);
    case FireArg::Text:
        return static_cast<int32_t>(std::strtol(arg.text.c_str(), nullptr, 10));
    case FireArg::Thread:
        return thread;
    case FireArg::Index:
        return index;
    case FireArg::Seq:
        return thread * repeat + index;
    case FireArg::Null:
        break;
    }
    return 0;
}

enum Callback {
    LoginFinished, LoginCancel, LogoutFinished, BindingFinished, InitFinished, CommentFinished, ShareFinished,
    JoinRoom, StatusUpdate, QuitRoom, UploadFile, DownloadFile, PlayRecordedFile, ApplyMessageKey, SpeechToText,
    StreamSpeechToText, Unknown
};

Callback CallbackOf(const std::string& name) {
    static const char* const kNames[] = {
        "DidLoginFinished", "DidLoginCancel", "DidLogoutFinished", "DidBindingFinished", "DidInitFinished",
        "DidCommentFinished", "DidShareFinished", "DidJoinRoom", "DidStatusUpdate", "DidQuitRoom",
        "DidUpdloadFile", "DidDownloadFile", "DidPlayRecordedFile", "DidApplyMessageKey", "DidSpeechToText",
        "DidStreamSpeechToText"};
    for (int i = 0; i < Unknown; ++i)
        if (name == kNames[i]) return static_cast<Callback>(i);
    return Unknown;
}

template <class Fn> Fn Registered(std::atomic<const void*>& slot) {
    return reinterpret_cast<Fn>(const_cast<void*>(slot.load(std::memory_order_acquire)));
}

// Calls the callback if the shell registered one. Texts are borrowed from the script; only a
// number given for a text is formatted.
void Invoke(Callback callback, const ScriptedCallback& planned, int thread, int index) {
    constexpr std::size_t kMaxArgs = 3;
    int32_t numbers[kMaxArgs] = {};
    const char* texts[kMaxArgs] = {};
    std::string formatted[kMaxArgs];
    for (std::size_t i = 0; i < kMaxArgs && i < planned.args.size(); ++i) {
        const FireArg& arg = planned.args[i];
        numbers[i] = IntOf(arg, thread, index, planned.repeat);
        if (arg.kind == FireArg::Text) {
            texts[i] = arg.text.c_str();
        } else if (arg.kind != FireArg::Null) {
            formatted[i] = std::to_string(numbers[i]);
            texts[i] = formatted[i].c_str();
        }
    }
    const auto n = [&](std::size_t i) { return numbers[i]; };
    const auto s = [&](std::size_t i) { return texts[i]; };
    switch (callback) {
    case LoginFinished:
        if (auto f = Registered<CAccountDidLoginFinishedFn>(g_account[0])) f(n(0), s(1));
        break;
    case LoginCancel:
        if (auto f = Registered<CAccountDidLoginCancelFn>(g_account[1])) f();
        break;
    case LogoutFinished:
        if (auto f = Registered<CAccountDidLogoutFinishedFn>(g_account[2])) f(n(0));
        break;
    case BindingFinished:
        if (auto f = Registered<CAccountDidBindingFinishedFn>(g_account[3])) f(s(0), n(1));
        break;
    case InitFinished:
        if (auto f = Registered<CAccountDidInitFinishedFn>(g_account[4])) f(n(0));
        break;
    case CommentFinished:
        if (auto f = Registered<CAccountDidCommentFinishedFn>(g_account[5])) f(n(0));
        break;
    case ShareFinished:
        if (auto f = Registered<CAccountDidShareFinishedFn>(g_account[6])) f(n(0));
        break;
    case JoinRoom:
        if (auto f = Registered<CGameVoiceRoomFn>(g_voice[0])) f(n(0), s(1), n(2));
        break;
    case StatusUpdate:
        if (auto f = Registered<CGameVoiceRoomFn>(g_voice[1])) f(n(0), s(1), n(2));
        break;
    case QuitRoom:
        if (auto f = Registered<CGameVoiceQuitRoomFn>(g_voice[2])) f(n(0), s(1));
        break;
    case UploadFile:
        if (auto f = Registered<CGameVoiceFileFn>(g_voice[3])) f(n(0), s(1), s(2));
        break;
    case DownloadFile:
        if (auto f = Registered<CGameVoiceFileFn>(g_voice[4])) f(n(0), s(1), s(2));
        break;
    case PlayRecordedFile:
        if (auto f = Registered<CGameVoicePlayedFn>(g_voice[5])) f(n(0), s(1));
        break;
    case ApplyMessageKey:
        if (auto f = Registered<CGameVoiceMessageKeyFn>(g_voice[6])) f(n(0));
        break;
    case SpeechToText:
        if (auto f = Registered<CGameVoiceSpeechToTextFn>(g_voice[7])) f(n(0), s(1), s(2));
        break;
    case StreamSpeechToText:
        if (auto f = Registered<CGameVoiceStreamSpeechToTextFn>(g_voice[8])) f(n(0), n(1), s(2));
        break;
    case Unknown:
        break;
    }
}

// Dictionaries handed out by the core: the newest few stay alive (the caller reads one right
// after getting it and never frees it).
struct Dictionary {
    std::vector<std::pair<std::string, std::string>> pairs;
    struct Keys {
        std::size_t next = 0;
    };
    std::list<Keys> keyLists;
};

std::mutex g_dictMutex;
auto& g_dictionaries = *new std::list<std::unique_ptr<Dictionary>>();
constexpr std::size_t kKeptDictionaries = 16;

void WriteText(rapidjson::Writer<rapidjson::StringBuffer>& w, const char* text) {
    if (text)
        w.String(text);
    else
        w.Null();
}

} // namespace

TraceArg T(const char* text) {
    return text ? TraceArg{TraceArg::Text, 0, text} : TraceArg{};
}
TraceArg I(int64_t number) {
    return TraceArg{TraceArg::Int, number, {}};
}
FireArg FI(int64_t number) {
    return FireArg{FireArg::Int, number, {}};
}
FireArg FT(const char* text) {
    return text ? FireArg{FireArg::Text, 0, text} : FireArg{};
}

void LoadEnvironment() {
    {
        std::lock_guard lock(Env().mutex);
        Env().loaded = false;
    }
    CurrentScript();
}

std::string DataDir() {
    CurrentScript();
    std::lock_guard lock(Env().mutex);
    return Env().dataDir;
}

void Trace(const char* entry, std::vector<TraceArg> args) {
    CurrentScript();
    std::string file;
    {
        std::lock_guard lock(Env().mutex);
        file = Env().callLog;
    }
    if (file.empty()) return;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("entry");
    w.String(entry);
    w.Key("args");
    w.StartArray();
    for (const TraceArg& arg : args) {
        if (arg.kind == TraceArg::Int)
            w.Int64(arg.number);
        else if (arg.kind == TraceArg::Text)
            w.String(arg.text.c_str(), static_cast<rapidjson::SizeType>(arg.text.size()));
        else
            w.Null();
    }
    w.EndArray();
    w.EndObject();
    AppendLine(file, buffer.GetString());
}

char* Copy(const std::string& text) {
    char* block = static_cast<char*>(std::malloc(text.size() + 1));
    if (block) std::memcpy(block, text.c_str(), text.size() + 1);
    return block;
}

int32_t AnswerInt(const char* entry, int32_t fallback) {
    const auto script = CurrentScript();
    const ScriptedOp* op = FindOp(*script, entry);
    if (op && op->answer) return op->answer->kind == Answer::Int ? op->answer->number : 0;
    return fallback;
}

char* AnswerText(const char* entry, std::optional<std::string> fallback) {
    const auto script = CurrentScript();
    if (const ScriptedOp* op = FindOp(*script, entry); op && op->answer) {
        if (op->answer->kind == Answer::Text) return Copy(op->answer->text);
        if (op->answer->kind == Answer::Int) return Copy(std::to_string(op->answer->number));
        return nullptr;
    }
    return fallback ? Copy(*fallback) : nullptr;
}

void* AnswerDictionary(const char* entry, std::vector<std::pair<std::string, std::string>> fallback) {
    const auto script = CurrentScript();
    auto dict = std::make_unique<Dictionary>();
    const ScriptedOp* op = FindOp(*script, entry);
    dict->pairs = op && op->answer ? op->answer->pairs : std::move(fallback);
    Dictionary* handle = dict.get();
    std::lock_guard lock(g_dictMutex);
    g_dictionaries.push_back(std::move(dict));
    while (g_dictionaries.size() > kKeptDictionaries)
        g_dictionaries.pop_front();
    return handle;
}

void Fire(const char* entry, std::vector<ScriptedCallback> fallback) {
    const auto script = CurrentScript();
    const ScriptedOp* op = FindOp(*script, entry);
    std::vector<ScriptedCallback> callbacks = op && op->callbacks ? *op->callbacks : std::move(fallback);
    if (callbacks.empty()) return;
    Threads().Start([callbacks = std::move(callbacks)] {
        for (const ScriptedCallback& planned : callbacks) {
            if (!Threads().Sleep(planned.delay)) return;
            const Callback callback = CallbackOf(planned.name);
            if (callback == Unknown) {
                Warn("the script names an unknown callback \"" + planned.name + "\"");
                continue;
            }
            if (planned.threads == 1) {
                for (int i = 0; i < planned.repeat; ++i)
                    Invoke(callback, planned, 0, i);
                continue;
            }
            // All threads start together, so their firings interleave as a busy SDK's would.
            std::atomic<int> ready{0};
            std::vector<std::thread> firing;
            for (int t = 0; t < planned.threads; ++t)
                firing.emplace_back([&planned, &ready, callback, t] {
                    ready.fetch_add(1);
                    while (ready.load() < planned.threads)
                        std::this_thread::yield();
                    for (int i = 0; i < planned.repeat; ++i)
                        Invoke(callback, planned, t, i);
                });
            for (auto& thread : firing)
                thread.join();
        }
    });
}

void SetAccountCallbacks(const void* const* functions) {
    for (int i = 0; i < 7; ++i)
        g_account[i].store(functions[i]);
}

void SetVoiceCallbacks(const void* const* functions) {
    for (int i = 0; i < 9; ++i)
        g_voice[i].store(functions[i]);
}

State& Shared() {
    static State* state = new State();
    return *state;
}

void Put(std::vector<std::pair<std::string, std::string>>& pairs, const char* key, const char* value) {
    const std::string k = key ? key : "";
    const std::string v = value ? value : "";
    for (auto& pair : pairs)
        if (pair.first == k) {
            pair.second = v;
            return;
        }
    pairs.emplace_back(k, v);
}

std::optional<std::string> Find(const std::vector<std::pair<std::string, std::string>>& pairs, const char* key) {
    const std::string k = key ? key : "";
    for (const auto& pair : pairs)
        if (pair.first == k) return pair.second;
    return std::nullopt;
}

} // namespace zuzoruda

using namespace zuzoruda;

extern "C" {

ZUZORUDA_API void* CDictionayAllKeys(void* dictionary) {
    Trace("CDictionayAllKeys");
    if (!dictionary) return nullptr;
    std::lock_guard lock(g_dictMutex);
    auto* dict = static_cast<Dictionary*>(dictionary);
    dict->keyLists.emplace_back();
    return &dict->keyLists.back();
}

ZUZORUDA_API int32_t CDictionayHasNext(void* dictionary, void* keys) {
    if (!dictionary || !keys) return 0;
    std::lock_guard lock(g_dictMutex);
    return static_cast<Dictionary::Keys*>(keys)->next < static_cast<Dictionary*>(dictionary)->pairs.size() ? 1 : 0;
}

ZUZORUDA_API void* CDictionayNextKey(void* dictionary, void* keys) {
    if (!dictionary || !keys) return nullptr;
    std::lock_guard lock(g_dictMutex);
    auto* dict = static_cast<Dictionary*>(dictionary);
    auto* list = static_cast<Dictionary::Keys*>(keys);
    if (list->next >= dict->pairs.size()) return nullptr;
    return &dict->pairs[list->next++];
}

ZUZORUDA_API char* Safe2String(void* text) {
    if (!text) return nullptr;
    std::lock_guard lock(g_dictMutex);
    return Copy(static_cast<std::pair<std::string, std::string>*>(text)->first);
}

ZUZORUDA_API char* CDictionayNextStringValue(void* dictionary, void* keys, void* key) {
    if (!dictionary || !keys || !key) return nullptr;
    std::lock_guard lock(g_dictMutex);
    return Copy(static_cast<std::pair<std::string, std::string>*>(key)->second);
}

ZUZORUDA_API void CBugReportReportExceptionWithCategory(int32_t category, const char* name, const char* reason,
                                                         const char* callStack, const char* extraInfo,
                                                         int32_t terminate) {
    Trace("CBugReportReportExceptionWithCategory", {I(category), T(name), T(reason), T(callStack), T(extraInfo), I(terminate)});
    const std::string dir = DataDir();
    if (dir.empty()) return;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> w(buffer);
    w.StartObject();
    w.Key("time");
    w.Int64(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch()).count());
    w.Key("category");
    w.Int(category);
    w.Key("name");
    WriteText(w, name);
    w.Key("reason");
    WriteText(w, reason);
    w.Key("callStack");
    WriteText(w, callStack);
    w.Key("extraInfo");
    WriteText(w, extraInfo);
    w.Key("terminate");
    w.Bool(terminate != 0);
    {
        State& s = Shared();
        std::lock_guard lock(s.mutex);
        w.Key("userId");
        w.String(s.userId.c_str());
        w.Key("tag");
        w.Int(s.tag);
        w.Key("userValues");
        w.StartObject();
        for (const auto& [key, value] : s.userValues) {
            w.Key(key.c_str());
            w.String(value.c_str());
        }
        w.EndObject();
    }
    w.EndObject();
    AppendLine(dir + "/" + kCrashReportFile, buffer.GetString());
}

} // extern "C"
