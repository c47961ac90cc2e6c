#pragma once

#include "platform/engine/Clock.h"
#include "src/content/Manifest.h"
#include "tests/support/Files.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kx::test {

// A fresh engine on a manual clock with the application's directories in a temporary folder:
// <root>/app (data), <root>/app/StreamingAssets, <root>/persistent, <root>/cache.
class ContentTestEnv {
public:
    ContentTestEnv();
    ~ContentTestEnv();
    ContentTestEnv(const ContentTestEnv&) = delete;
    ContentTestEnv& operator=(const ContentTestEnv&) = delete;

    const std::filesystem::path& root() const { return m_root.path(); }
    std::filesystem::path streamingAssets() const { return m_root / "app" / "StreamingAssets"; }
    std::filesystem::path persistent() const { return m_root / "persistent"; }
    std::filesystem::path downloadData() const { return persistent() / "Bundles"; }
    std::filesystem::path playerData() const { return streamingAssets() / "Bundles"; }
    engine::ManualClock& clock() { return *m_clock; }

    // One frame; the clock moves by `frameMs` first.
    void Tick(double frameMs = 16);
    // Frames until `done` holds; worker threads get real time between frames. False when it does not
    // hold within `limit` of real time (a hang, not a timing check).
    bool TickUntil(const std::function<bool()>& done,
                   std::chrono::milliseconds limit = std::chrono::seconds(20));

private:
    TempDir m_root;
    std::shared_ptr<engine::ManualClock> m_clock;
};

void ResetContentState();
// Every file below `dir` (except below `exclude`) with a hash of its bytes, for "nothing else
// changed" checks.
std::string SnapshotTree(const std::filesystem::path& dir, const std::filesystem::path& exclude = {});

} // namespace kx::test

namespace kx::test {

// A manifest with one asset per bundle ("<assetDir><bundle name>.txt"), sized and CRC'd from the
// given bytes, as the content build writes it.
Manifest MakeManifest(int version, const std::vector<std::pair<std::string, std::string>>& bundles,
                      const std::string& assetDir = "Assets/");

// A zip archive of the files (name -> bytes) made with the `zip` tool.
void MakeZip(const std::filesystem::path& zipPath,
             const std::vector<std::pair<std::string, std::string>>& files);
// An engine bundle of the assets (asset path -> bytes), named after its file.
void MakeBundle(const std::filesystem::path& bundlePath,
                const std::vector<std::pair<std::string, std::string>>& assets);

} // namespace kx::test
