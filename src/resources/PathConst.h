#pragma once

#include <string>

namespace kx {

// Directory and file names of the content.
struct PathConst {
    static inline const std::string AB_RESSOURCES_DIR_NAME = "ResSource";
    static inline const std::string ATLASSPRITE_DIR_NAME = "ResSource";
    static inline const std::string AB_DIR_WITH_ASSETS = "Assets/" + AB_RESSOURCES_DIR_NAME;
    static inline const std::string AB_DIR_WITH_ATLAS = "Assets/" + ATLASSPRITE_DIR_NAME;
    static inline const std::string LUA_GAME_FOR_AB_DIR = "LuaAssetBundle/Game";
    static inline const std::string LUA_CORE_FOR_AB_DIR = "LuaAssetBundle/Core";
    static inline const std::string Asset_AB_NAME = "res";
    static inline const std::string Asset_DB_NAME = "db";
    static inline const std::string Asset_LUA_NAME = "lua";
    static inline const std::string VERSION_UPDATEINFO = "versionUpdateInfo.json";
    static inline const std::string APP_INFO_FILE_NAME = "appinfo.json";
    static inline const std::string ASSET_INFO_FILE_NAME = "assetinfo.json";
    static inline const std::string GAME_CONFIG_FILE_NAME = "gameconfig.json";
    static inline const std::string GAME_CONFIG_FILE_NAME_EX = "gameconfigEx.json";
    static inline const std::string DIFF_ASSET_INFO_FILE_NAME = "differenceAssetinfo.json";
    static inline const std::string LANG_INFO_FILE_NAME = "langinfo.json";
    static inline const std::string LANG_ASSET_INFO_FILE_NAME = "lang_assetinfo.json";
};

} // namespace kx
