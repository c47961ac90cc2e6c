/*
 * Picks a reader for an asset from the end of its path, case-sensitively, and turns a refusal into
 * a message. An empty string means "no objection" in the helpers as well as in CheckAsset, so
 * callers test `empty()` and pass a non-empty text on. CheckAssets loads the files from disk and
 * hands their bytes to CheckAsset, which itself touches no file. No state is kept between assets,
 * so the result for one does not depend on the others.
 */
#include "tools/kxpack/ContentCheck.h"

#include "platform/engine/ObjectTree.h"
#include "platform/engine/SceneManager.h"
#include "platform/kelp/PackageReader.h"
#include "platform/lua/LuaApi.h"
#include "src/ui/PackageDataFile.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

namespace kx::kxpack {

namespace {

// The size test must come first: for a text shorter than the suffix the subtraction would wrap
// around and `compare` would throw std::out_of_range.
bool EndsWith(const std::string& text, std::string_view suffix) {
    return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

// Only '/' separates folders here; a path without one is returned whole.
std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Compiles the chunk in a state of its own; LuaJIT's message starts with "<path>:<line>:".
std::string CheckLua(const std::string& path, const std::string& code) {
    // The deleter closes the state on every return path. The message below lives inside that
    // state, and it is copied into the returned string before the state closes.
    std::unique_ptr<lua_State, decltype(&lua_close)> L(luaL_newstate(), &lua_close);
    if (!L) return path + ": cannot open a Lua state";
    // The leading "@" marks the chunk name as a file name; without it Lua would quote it as
    // `[string "..."]` in its messages.
    const std::string chunkName = "@" + path;
    // Loading only compiles the chunk and never runs it, so globals the script expects need not
    // exist here.
    if (luaL_loadbuffer(L.get(), code.data(), code.size(), chunkName.c_str()) == 0) return {};
    const char* message = lua_tostring(L.get(), -1);
    return message ? message : path + ": does not compile";
}

// A JSON document, or the reason with the line of the fault.
std::string ParseJson(const std::string& path, const std::string& text, rapidjson::Document& json) {
    json.Parse(text.data(), text.size());
    if (!json.HasParseError()) return {};
    const std::size_t offset = std::min(json.GetErrorOffset(), text.size());
    const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(offset), '\n');
    return path + ":" + std::to_string(line) + ": invalid JSON: " + rapidjson::GetParseError_En(json.GetParseError());
}

// A scene or template file: its format and a well-formed object tree (of one root for a template).
std::string CheckObjectFile(const std::string& path, const std::string& text, std::string_view format,
                            bool oneRoot) {
    rapidjson::Document json;
    if (auto error = ParseJson(path, text, json); !error.empty()) return error;
    if (!json.IsObject()) return path + ": must hold a JSON object";
    // The type is tested before `GetString`, which RapidJSON allows on string values only.
    auto f = json.FindMember("format");
    if (f == json.MemberEnd() || !f->value.IsString() || f->value.GetString() != format)
        return path + ": \"format\" must be \"" + std::string(format) + "\"";
    auto objects = json.FindMember("objects");
    if (objects == json.MemberEnd() || !objects->value.IsArray()) return path + ": needs an \"objects\" array";
    if (oneRoot && objects->value.Size() != 1) return path + ": a template holds exactly one root object";
    if (auto error = engine::ObjectTree::Validate(objects->value); !error.empty()) return path + ": " + error;
    return {};
}

} // namespace

std::string CheckAsset(const std::string& path, const std::string& bytes) {
    if (EndsWith(path, ".lua") || EndsWith(path, ".lua.txt")) return CheckLua(path, bytes);
    if (EndsWith(path, "_kelp.json")) {
        auto read = kelp::ReadPackage(bytes);
        return read.package ? std::string() : path + ": " + read.error;
    }
    // Compares the whole last path component, so "Assets/UI/KelpPackageData.json" matches and
    // "Assets/UI/OldKelpPackageData.json" does not.
    if (FileName(path) == "KelpPackageData.json") {
        std::string error;
        return ReadPackageDataFile(bytes, error) ? std::string() : path + ": " + error;
    }
    if (EndsWith(path, ".scene")) return CheckObjectFile(path, bytes, engine::SceneManager::kSceneFormat, false);
    if (EndsWith(path, ".prefab")) return CheckObjectFile(path, bytes, "kx.prefab/1", true);
    return {};
}

ContentProblems CheckAssets(const std::filesystem::path& projectDir, const std::vector<std::string>& assets) {
    ContentProblems problems;
    for (const auto& asset : assets) {
        // A file that cannot be opened is recorded like any other refusal and the loop goes on, so
        // a single run lists the problems of all assets, at most one for each.
        std::ifstream in(projectDir / asset, std::ios::binary);
        if (!in) {
            problems.push_back(asset + ": cannot be read");
            continue;
        }
        const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (auto problem = CheckAsset(asset, bytes); !problem.empty()) problems.push_back(std::move(problem));
    }
    return problems;
}

} // namespace kx::kxpack
