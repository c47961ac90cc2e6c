#include "src/services/LuaReloadHelper.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/framework/LuaManager.h"
#include "src/scriptbridge/ScriptEntries.h"
#include "src/scriptbridge/Util.h"
#include "src/services/LuaConst.h"

#include <algorithm>
#include <fmt/format.h>

namespace kx {

namespace fs = std::filesystem;

namespace {

std::string& PathOverride() {
    static std::string path;
    return path;
}

} // namespace

std::string LuaConst::luaDir() {
    return engine::Application::dataPath() + "/Code/Quillwork/Lua";
}

std::string LuaConst::luaResDir() {
    return fmt::format("{0}/{1}/Lua", engine::Application::persistentDataPath(), osDir);
}

std::string LuaConst::zbsDir() {
    return luaResDir() + "/mobdebug/";
}

std::string LuaReloadHelper::luaPath() {
    if (!PathOverride().empty()) return PathOverride();
    return engine::Application::dataPath() + "/Code/Quillwork/Lua/";
}

void LuaReloadHelper::SetLuaPath(std::string path) {
    if (!path.empty() && path.back() != '/') path += '/';
    PathOverride() = std::move(path);
}

std::vector<std::string> LuaReloadHelper::GetFileList() {
    std::vector<std::string> files;
    std::error_code ec;
    const fs::path root = luaPath();
    if (!fs::is_directory(root, ec)) return files;
    for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
         !ec && it != end; it.increment(ec)) {
        std::error_code fileEc;
        if (it->path().extension() == ".lua" && it->is_regular_file(fileEc))
            files.push_back(it->path().string());
    }
    std::sort(files.begin(), files.end());
    return files;
}

void LuaReloadHelper::LoadTimeDic(TimeDic& dic) {
    dic.clear();
    for (const std::string& file : GetFileList()) {
        std::error_code ec;
        const auto time = fs::last_write_time(file, ec);
        // A file removed between the listing and this read is simply not there yet.
        if (!ec) dic[file] = time;
    }
}

void LuaReloadHelper::Init() {
    LoadTimeDic(timeDic);
    LoadTimeDic(lastTimeDic);
}

void LuaReloadHelper::GetReloadList() {
    LoadTimeDic(lastTimeDic);
    reloadList.clear();
    const std::string root = luaPath();
    for (const auto& [path, time] : timeDic) {
        auto now = lastTimeDic.find(path);
        if (now == lastTimeDic.end()) continue; // deleted since: leaves the baseline below
        if (now->second == time) continue;
        std::string name = path.starts_with(root) ? path.substr(root.size()) : path;
        std::replace(name.begin(), name.end(), '\\', '/');
        reloadList.push_back(std::move(name));
    }
    LoadTimeDic(timeDic);
}

void LuaReloadHelper::ReloadLuaFile() {
    GetReloadList();
    framework::LuaManager* host = Util::LuaHost();
    for (const std::string& name : reloadList) {
        if (host) host->DoFile(name);
        engine::Debug::Log("更新文件：" + name);
    }
}

void LuaReloadHelper::ReloadAllFile() {
    if (framework::LuaManager* host = Util::LuaHost())
        host->Restart(ScriptEntries::kMainScript, ScriptEntries::Restart.function);
}

void LuaReloadHelper::OpenToolFrame() {
    if (framework::LuaManager* host = Util::LuaHost()) {
        host->DoFile(ScriptEntries::kMainScript);
        Util::Call(ScriptEntries::OpenToolFrame);
    }
}

} // namespace kx
