#pragma once
// Live reload of the development scripts: remembers the last-write time of every "*.lua" file
// under luaPath, and runs again, through the Lua host, the files changed since the last scan.
//
// A file deleted since the previous scan is dropped from the baseline (the other changed files
// still reload); a file added since then is only taken into the baseline and runs from the
// next change on. An error in a reloaded script is the host's error (lua::LuaException) and stops
// the remaining reloads; the baseline is already the new one, so they are not retried.
// Main thread only.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace kx {

class LuaReloadHelper {
public:
    using TimeDic = std::map<std::string, std::filesystem::file_time_type>;

    static inline TimeDic timeDic;     // the previous scan
    static inline TimeDic lastTimeDic; // the scan now
    static inline std::vector<std::string> reloadList;

    // Application data path + "/Code/Quillwork/Lua/" unless set (a development directory).
    static std::string luaPath();
    // Empty goes back to the default; a trailing "/" is added when missing.
    static void SetLuaPath(std::string path);

    static void Init();
    static void ReloadLuaFile();
    static void ReloadAllFile();
    static void OpenToolFrame();
    // Full paths of every "*.lua" file under luaPath, subdirectories included, sorted.
    static std::vector<std::string> GetFileList();

    static void LoadTimeDic(TimeDic& dic);
    static void GetReloadList();
};

} // namespace kx
