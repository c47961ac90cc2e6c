#pragma once
// Where scene files come from. The application's built-in scenes are one source; the content
// system adds sources for scenes inside bundles. Sources are asked in the order they were added.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kx::engine {

struct SceneFile {
    std::string name;    // e.g. "Boot"
    std::string path;    // e.g. "Assets/Scenes/Boot.scene"
    int buildIndex = -1; // position among the built-in scenes, -1 for other sources
    std::string text;    // the scene JSON; empty with an error text when it could not be read
    std::string error;
};

class SceneSource {
public:
    virtual ~SceneSource();
    // Whether the source has a scene of that name, path, or path without ".scene".
    virtual bool Has(std::string_view nameOrPath) const = 0;
    // Reads it; std::nullopt when the source does not have it.
    virtual std::optional<SceneFile> Read(std::string_view nameOrPath) const = 0;
};

// The scenes shipped with the application: files on disk in build order.
class BuiltInSceneSource final : public SceneSource {
public:
    struct Entry {
        std::string path; // scene path, e.g. "Assets/Scenes/Boot.scene"
        std::string file; // file on disk
    };
    explicit BuiltInSceneSource(std::vector<Entry> entries);

    bool Has(std::string_view nameOrPath) const override;
    std::optional<SceneFile> Read(std::string_view nameOrPath) const override;
    int IndexOf(std::string_view nameOrPath) const; // -1 when absent
    const std::vector<Entry>& entries() const { return m_entries; }

private:
    std::vector<Entry> m_entries;
};

// "Assets/Scenes/Boot.scene" -> "Boot".
std::string SceneNameFromPath(std::string_view path);
// Whether nameOrPath names the scene at path: its name, its path, or its path without ".scene".
bool SceneMatches(std::string_view path, std::string_view nameOrPath);

} // namespace kx::engine
