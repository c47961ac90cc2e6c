/*
 * Publishes the build constants and the shared login and socket values to Lua as the class
 * AppConst. Constants are passed by value, while the writable entries are passed by address, so a
 * script's assignment changes the same static that native code reads.
 */
#include "src/boot/AppConst.h"
#include "src/boot/Boot_lua.h"

#include "platform/lua/ClassBuilder.h"

namespace kx {

// The script names are written out by hand next to each member. A field added to AppConst stays
// unknown to scripts until it gets its own entry here, and renaming a field in C++ leaves the
// script name as it was.
void BindAppConst(lua_State* L) {
    lua::ClassBuilder<AppConst>(L, "AppConst")
        .Constant("DebugMode", AppConst::DebugMode)
        .Constant("UpdateMode", AppConst::UpdateMode)
        .Constant("ExampleMode", AppConst::ExampleMode)
        .Constant("LuaByteMode", AppConst::LuaByteMode)
        .Constant("LuaBundleMode", AppConst::LuaBundleMode)
        .Constant("TimerInterval", AppConst::TimerInterval)
        .Constant("GameFrameRate", AppConst::GameFrameRate)
        .Constant("ResDir", AppConst::ResDir)
        .Constant("LuaTempDir", AppConst::LuaTempDir)
        .Constant("AssetDir", AppConst::AssetDir)
        .Constant("FileStreamingAssetPath", AppConst::FileStreamingAssetPath)
        .Constant("AppName", AppConst::AppName)
        .Constant("FrameworkRoot", AppConst::FrameworkRoot)
        .Constant("AppPrefix", AppConst::AppPrefix)
        .Constant("KelpDir", AppConst::KelpDir)
        .Constant("KelpBundleName", AppConst::KelpBundleName)
        .Constant("ExtName", AppConst::ExtName)
        .Constant("WebUrl", AppConst::WebUrl)
        .StaticProperty("UserId", &AppConst::UserId)
        .StaticProperty("SocketPort", &AppConst::SocketPort)
        .StaticProperty("SocketAddress", &AppConst::SocketAddress);
}

} // namespace kx
