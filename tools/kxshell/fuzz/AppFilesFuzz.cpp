// The application's own files, app.json and settings.json, read from an application directory.
// The first byte picks which one the rest of the input is.
#include "tools/kxshell/AppManifest.h"
#include "tools/kxshell/SettingsFile.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// Writes the input to disk and runs the matching loader on it. Loader results are ignored, since
// rejecting bad input is a normal outcome; the fuzzer looks for crashes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    namespace fs = std::filesystem;
    if (size == 0) return 0;
    static const fs::path dir = [] {
        // The process id keeps parallel fuzzing processes from overwriting each other's files.
        fs::path made = fs::temp_directory_path() / ("kx_app_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(made / "scenes");
        std::ofstream(made / "scenes" / "Boot.scene") << "{}";
        return made;
    }();
    // Opened once and reused by later inputs, after dir and its scene exist.
    static std::shared_ptr<kx::engine::ApplicationPackage> app = [] {
        std::string error;
        auto opened = kx::engine::ApplicationPackage::Open(dir, error);
        if (!opened) std::abort();
        return opened;
    }();
    const bool manifest = data[0] % 2 == 0;
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a loader runs. A one-byte input gives an empty file.
    std::ofstream(dir / (manifest ? "app.json" : "settings.json"), std::ios::binary | std::ios::trunc)
        << std::string_view(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string error;
    if (manifest)
        (void)kx::kxshell::LoadAppManifest(*app, error);
    else
        (void)kx::kxshell::LoadSettings(*app, error);
    return 0;
}
