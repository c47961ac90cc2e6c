#pragma once
// Content of real bundles (written by the engine's bundle writer) under the built-in player data
// path, registered with one built-in manifest, on a fresh engine with a manual clock.
#include "platform/engine/LogCapture.h"
#include "tests/src/content/support/ContentTestEnv.h"

#include <string>
#include <utility>
#include <vector>

namespace kx::test {

struct BundlePlan {
    std::string name;
    std::vector<std::pair<std::string, std::string>> assets; // asset path -> bytes
    std::vector<std::string> dependencies;                   // bundle names
    bool written = true;                                     // false: listed, but no file
};

class ResourceTestEnv : public ContentTestEnv {
public:
    ResourceTestEnv();
    ~ResourceTestEnv();

    // Writes the bundles and registers the manifest `name` that lists them. Asset file names become short
    // names ("Main.lua.txt").
    void AddBuiltinContent(const std::vector<BundlePlan>& bundles, const std::string& name = "kx");

    engine::LogCapture log;
};

void ResetResourceState();

// A template file holding one object of that name.
std::string TemplateFile(const std::string& objectName);
// A scene file with one root object of that name.
std::string SceneFile(const std::string& objectName);
// A one-second mono 8 kHz WAV file of silence.
std::string WavFile();

} // namespace kx::test
