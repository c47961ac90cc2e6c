#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// Build constants, all readable by the scripts; the three statics are also writable there.
class AppConst {
public:
    static constexpr bool DebugMode = false;
    static constexpr bool UpdateMode = true;
    static constexpr bool ExampleMode = false;
    static constexpr bool LuaByteMode = false;
    static constexpr bool LuaBundleMode = false;
    static constexpr int32_t TimerInterval = 1;
    static constexpr int32_t GameFrameRate = 60;

    static constexpr std::string_view ResDir = "Assets/ResSource/";
    static constexpr std::string_view LuaTempDir = "Lua/";
    static constexpr std::string_view AssetDir = "StreamingAssets";
    static constexpr std::string_view FileStreamingAssetPath = "Assets/StreamingAssets/";

    // Paths of the development project; the shell itself never reads them.
    static constexpr std::string_view AppName = "Quillwork";
    static constexpr std::string_view FrameworkRoot = "Assets/Code/Quillwork";
    static constexpr std::string_view AppPrefix = "Quillwork_";
    static constexpr std::string_view KelpDir = "Assets/ResSource/KELP/";
    static constexpr std::string_view KelpBundleName = "kelp/{0}.bundle";
    static constexpr std::string_view ExtName = ".bundle";
    static constexpr std::string_view WebUrl = "http://localhost:6688/";

    static inline std::string UserId;
    static inline int32_t SocketPort = 0;
    static inline std::string SocketAddress;
};

} // namespace kx
