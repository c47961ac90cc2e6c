// The local game configuration file and the configuration server's reply, read into UrlManager.
// The first byte picks which one the rest of the input is.
#include "src/net/UrlManager.h"

#include "platform/engine/Debug.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    static const bool quiet = (kx::engine::Debug::SetConsoleEcho(false), true);
    (void)quiet;
    const uint8_t pick = data[0] % 3;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    // 0: the override file, 1: the shipped file, 2: no file (the reply is the input).
    const char* fileName = pick == 0 ? "gameconfigEx.json" : pick == 1 ? "gameconfig.json" : "";
    kx::UrlManager::ReadConfigFile = [&](const std::string& path) -> std::optional<std::string> {
        if (*fileName && path.ends_with(std::string("/") + fileName)) return text;
        return std::nullopt;
    };
    // Awake reads the local file; a malformed one is refused with an exception the engine logs.
    kx::engine::GameObject* host = kx::engine::GameObject::Create("Url");
    kx::UrlManager* urls = host->AddComponent<kx::UrlManager>();
    if (pick == 2) {
        urls->ParseServerJson(std::string_view(text));
        (void)urls->GetUpdateUrl(false);
        (void)urls->GetForceUpdateUrl();
        (void)urls->isReview();
    }
    (void)urls->IsOutPackage();
    kx::engine::DestroyImmediate(host);
    kx::UrlManager::ReadConfigFile = nullptr;
    return 0;
}
