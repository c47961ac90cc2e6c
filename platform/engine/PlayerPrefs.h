#pragma once
// Persistent key-value settings in the file "playerprefs.json" under the persistent data path.
// Read on first use; Save() writes atomically (temporary file + rename) when something changed;
// Engine::Shutdown saves too. A damaged or foreign file reads as empty (one warning). A getter
// of the wrong type for a key returns the default. Main thread only.
#include <string>
#include <string_view>

namespace kx::engine {

class PlayerPrefs {
public:
    static constexpr std::string_view kFileName = "playerprefs.json";
    static constexpr std::string_view kFormat = "kx.playerprefs/1";

    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // False (error log) when the file could not be written.
    static bool Save();
};

} // namespace kx::engine
