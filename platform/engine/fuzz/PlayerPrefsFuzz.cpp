// The persistent settings file as found on the device, then saved and read back: whatever was
// read must save to a file that reads again.
#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/detail/Resets.h"

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

// Writes each input out as the settings file, resets the settings so they are read from it, and
// asks for one key as all three types. Then it stores a known value, saves, resets again and
// aborts if the save fails or the value does not come back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using kx::engine::PlayerPrefs;
    namespace fs = std::filesystem;
    // Set up once per process, on the first input; the process id in the name keeps parallel runs
    // apart.
    static const fs::path dir = [] {
        kx::engine::Debug::SetConsoleEcho(false);
        fs::path made = fs::temp_directory_path() / ("kx_prefs_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(made);
        kx::engine::Application::SetPersistentDataPath(made.string());
        return made;
    }();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // The stream is a temporary, so the file is closed when this statement ends, before anything
    // reads it.
    std::ofstream(dir / std::string(PlayerPrefs::kFileName), std::ios::binary) << text;
    kx::engine::detail::ResetPlayerPrefs();
    (void)PlayerPrefs::GetInt("volume");
    (void)PlayerPrefs::GetFloat("volume");
    (void)PlayerPrefs::GetString("volume");
    PlayerPrefs::SetInt("fuzz.saved", 7);
    if (!PlayerPrefs::Save()) std::abort();
    kx::engine::detail::ResetPlayerPrefs();
    if (PlayerPrefs::GetInt("fuzz.saved") != 7) std::abort();
    return 0;
}
