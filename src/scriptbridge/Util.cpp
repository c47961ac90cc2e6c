/*
 * Converts loosely typed values, hashes texts and files, walks scene objects and finds the Lua
 * host for calls into the scripts. Scalar values from Lua and JSON take the same route:
 * LuaValueText or JsonNodeText makes a text, and the header's templates parse it as the wanted
 * type. Script calls by name begin at LuaHost, whose cached lookup is the only changing state kept
 * here; it has no lock, so it relies on the main thread. Both MD5 methods share their start and
 * finish and differ in how they feed the bytes.
 */
#include "src/scriptbridge/Util.h"

#include "platform/engine/Application.h"
#include "platform/engine/AtomicFile.h"
#include "platform/engine/Debug.h"
#include "platform/engine/Exceptions.h"
#include "platform/engine/Random.h"
#include "platform/engine/content/Resources.h"
#include "platform/framework/AppFacade.h"

#include <openssl/evp.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace kx {

namespace {

// Calls by name are frequent; the host lookup is kept until the facade's managers change (or the
// host is destroyed, which the weak handle notices). Constant-initialised: no guard on the way.
struct HostLookup {
    framework::AppFacade* facade = nullptr;
    // The facade's generation at the last lookup. The starting 0 needs no special meaning, because
    // an empty host forces a lookup anyway.
    uint64_t generation = 0;
    engine::Ref<framework::LuaManager> host;
};
constinit HostLookup g_hostLookup;

// Writes the high half of each byte first, so 0xAF becomes "af" and the 16 bytes of an MD5 become
// 32 digits.
std::string Hex(const unsigned char* bytes, unsigned length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(length * 2);
    for (unsigned i = 0; i < length; ++i) {
        out += digits[bytes[i] >> 4];
        out += digits[bytes[i] & 0xF];
    }
    return out;
}

using DigestContext = std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)>;

DigestContext NewMd5() {
    DigestContext context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    if (!context || EVP_DigestInit_ex(context.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 is not available");
    return context;
}

std::string FinishMd5(EVP_MD_CTX* context) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    if (EVP_DigestFinal_ex(context, digest, &length) != 1) throw std::runtime_error("MD5 failed");
    return Hex(digest, length);
}

// A null parent and a path that finds nothing both give null, so Child and Peer need no checks of
// their own after this.
engine::GameObject* ChildOf(engine::Transform* parent, std::string_view path) {
    if (!parent) return nullptr;
    engine::Transform* child = parent->Find(path);
    return child ? child->gameObject() : nullptr;
}

} // namespace

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. The text overload does not round;
// it accepts integers only.
int32_t Util::Int(double value) {
    return text::ToInt32(value);
}
int32_t Util::Int(std::string_view value) {
    return text::ParseInt<int32_t>(value);
}
int64_t Util::Long(double value) {
    return text::ToInt64(value);
}
int64_t Util::Long(std::string_view value) {
    return text::ParseInt<int64_t>(value);
}

float Util::Float(double value) {
    // Narrowing comes first, so the rounding sees the single-precision value. For example, 0.125
    // scales to 12.5, rounds to 12 and gives 0.12, while 0.375 gives 0.38.
    return static_cast<float>(text::RoundHalfEven(static_cast<double>(static_cast<float>(value)), 2));
}
float Util::Float(std::string_view value) {
    return Float(text::ParseDouble(value));
}

int Util::Random(int min, int max) {
    return engine::Random::Range(min, max);
}
float Util::Random(float min, float max) {
    return engine::Random::Range(min, max);
}

std::string Util::Uid(std::string_view value) {
    // "a_12_7" gives "7", and a text ending in "_" gives an empty one.
    auto underscore = value.rfind('_');
    return std::string(underscore == std::string_view::npos ? value : value.substr(underscore + 1));
}

int64_t Util::GetTime() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

std::string Util::DateDiff(TimePoint t1, TimePoint& t2) {
    using namespace std::chrono;
    auto span = t1 > t2 ? t1 - t2 : t2 - t1;
    // Moving t2 up to t1 lets a caller pass the same variable again and get the time since the
    // previous call.
    t2 = t1;
    // Each unit is cut to a whole number and taken off before the next one. 90,061,001 ms leaves
    // 3,661,001 after 1 day, 61,001 after 1 hour and 1,001 after 1 minute, then 1 second and 1 ms.
    const auto days = duration_cast<std::chrono::days>(span);
    span -= days;
    const auto hours = duration_cast<std::chrono::hours>(span);
    span -= hours;
    const auto minutes = duration_cast<std::chrono::minutes>(span);
    span -= minutes;
    const auto seconds = duration_cast<std::chrono::seconds>(span);
    span -= seconds;
    const auto millis = duration_cast<milliseconds>(span);
    return std::to_string(days.count()) + "天" + std::to_string(hours.count()) + "小时" +
           std::to_string(minutes.count()) + "分钟" + std::to_string(seconds.count()) + "秒" +
           std::to_string(millis.count()) + "毫秒";
}

engine::GameObject* Util::Child(engine::GameObject* go, std::string_view path) {
    return go ? ChildOf(&go->transform(), path) : nullptr;
}
engine::GameObject* Util::Child(engine::Transform* t, std::string_view path) {
    return ChildOf(t, path);
}
engine::GameObject* Util::Peer(engine::GameObject* go, std::string_view path) {
    // An object at the root has no parent, so ChildOf receives null and the result is null.
    return go ? ChildOf(go->transform().parent(), path) : nullptr;
}
engine::GameObject* Util::Peer(engine::Transform* t, std::string_view path) {
    return t ? ChildOf(t->parent(), path) : nullptr;
}

void Util::ClearChild(engine::Transform* t) {
    if (!t) return;
    // Counting down keeps the remaining indices valid even if a destroyed child leaves the list at
    // once.
    for (int i = t->childCount() - 1; i >= 0; --i)
        engine::Destroy(t->GetChild(i)->gameObject());
}

std::string Util::md5(std::string_view text) {
    DigestContext context = NewMd5();
    EVP_DigestUpdate(context.get(), text.data(), text.size());
    return FinishMd5(context.get());
}

std::string Util::md5file(const std::string& path) {
    // Exceptions thrown inside the block, the missing-file one included, are caught below and
    // rethrown as IOException, so callers cannot tell the causes apart by type.
    try {
        std::unique_ptr<std::FILE, decltype(&std::fclose)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
        if (!file) {
            if (errno == ENOENT) throw FileNotFoundException("Could not find file '" + path + "'.");
            throw IOException(std::strerror(errno) + (" : '" + path + "'"));
        }
        DigestContext context = NewMd5();
        // Reading in 64 KB pieces keeps memory use constant whatever the file's size.
        char buffer[64 * 1024];
        for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0;)
            EVP_DigestUpdate(context.get(), buffer, n);
        // fread returns 0 at the end of the file and on an error alike. Without this check a
        // failed read would return the digest of only the part read so far.
        if (std::ferror(file.get())) throw IOException(std::strerror(errno) + (" : '" + path + "'"));
        return FinishMd5(context.get());
    } catch (const std::exception& e) {
        throw IOException(std::string("md5file() fail, error:") + e.what());
    }
}

std::string Util::GetFileText(const std::string& path) {
    std::optional<std::string> text = engine::ReadWholeFile(path);
    if (!text) throw FileNotFoundException("Could not find file '" + path + "'.");
    return std::move(*text);
}

void Util::ClearMemory() {
    // There is no managed collector to run first.
    engine::Resources::UnloadUnusedAssets();
    if (framework::LuaManager* host = LuaHost()) host->LuaGC();
}

bool Util::NetAvailable() {
    return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

bool Util::IsWifi() {
    return engine::Application::internetReachability() ==
           engine::NetworkReachability::ReachableViaLocalAreaNetwork;
}

void Util::Log(std::string_view text) {
    engine::Debug::Log(text);
}
void Util::LogWarning(std::string_view text) {
    engine::Debug::LogWarning(text);
}
void Util::LogError(std::string_view text) {
    engine::Debug::LogError(text);
}

framework::LuaManager* Util::LuaHost() {
    HostLookup& cached = g_hostLookup;
    if (!cached.facade) cached.facade = &framework::AppFacade::Instance();
    framework::LuaManager* current = cached.host.Get();
    // An empty handle means no lookup yet, no host registered or a destroyed host. While there is
    // none, each call asks the facade again, so a host registered later is still found.
    if (!current || cached.generation != cached.facade->generation()) {
        current = cached.facade->GetManager<framework::LuaManager>();
        cached.host = current;
        cached.generation = cached.facade->generation();
    }
    return current;
}

lua::LuaFunction Util::GetLuaMethod(std::string_view module, std::string_view func) {
    framework::LuaManager* host = LuaHost();
    // Callers get an empty function here and must test it before calling.
    if (!host) return {};
    return host->GetFunction(std::string(module) + "." + std::string(func));
}

std::string Util::LuaValueText(const LuaValue& value) {
    // nil prints as an empty text, but GetLuaTableValue returns its default for nil before coming
    // here. Its integer reads parse this output: 5.0 prints "5" and parses, while 2.5 prints "2.5"
    // and throws FormatException.
    struct Printer {
        std::string operator()(std::monostate) const { return {}; }
        std::string operator()(bool b) const { return text::FormatBool(b); }
        std::string operator()(double d) const { return text::FormatDouble(d); }
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(const lua::LuaTable&) const { return "table"; }
        std::string operator()(const lua::LuaFunction&) const { return "function"; }
        std::string operator()(const framework::LuaObject&) const { return "userdata"; }
    };
    return std::visit(Printer{}, value);
}

std::string Util::JsonNodeText(const rapidjson::Value& node) {
    // The explicit length keeps a string whole even when it contains zero characters.
    if (node.IsString()) return {node.GetString(), node.GetStringLength()};
    if (node.IsBool()) return text::FormatBool(node.GetBool());
    // Integers are tried before the general number case, because printing through a double keeps
    // only 15 digits: 9007199254740993 would lose its end. The unsigned test catches values above
    // the signed 64-bit maximum.
    if (node.IsInt64()) return std::to_string(node.GetInt64());
    if (node.IsUint64()) return std::to_string(node.GetUint64());
    if (node.IsNumber()) return text::FormatDouble(node.GetDouble());
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    // Objects, arrays and null end up here; null is written as "null", though GetJsonValue returns
    // its default before that can happen.
    node.Accept(writer);
    return {buffer.GetString(), buffer.GetSize()};
}

} // namespace kx
