/*
 * Gives each content test the same starting point and builds the zips, bundles and manifests it
 * feeds to the content code. The constructor resets the engine and the package's static
 * registries, installs a manual clock, points the application's paths into a temporary folder and
 * only then initialises Versions. The destructor resets both again, because the statics outlive
 * the object. As that state belongs to the process, two environments alive at once would disturb
 * each other. Engine time moves only through Tick, while TickUntil bounds its wait in real time.
 */
#include "tests/src/content/support/ContentTestEnv.h"

#include "platform/engine/Application.h"
#include "platform/engine/Engine.h"
#include "platform/engine/content/BundleWriter.h"
#include "src/content/Bundle.h"
#include "src/content/ContentComponents.h"
#include "src/content/Crc32.h"
#include "src/content/Download.h"
#include "src/content/EngineIO.h"
#include "src/content/Loadable.h"
#include "src/content/ManifestFile.h"
#include "src/content/Operation.h"
#include "src/content/RawFile.h"
#include "src/content/TransportPolicy.h"
#include "src/content/Updater.h"
#include "src/content/VersionOperations.h"
#include "src/content/Versions.h"
#include "tests/support/Wait.h"

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <thread>

namespace kx::test {

namespace fs = std::filesystem;

// The sorted map makes the result independent of the order in which the directory is walked, so
// two snapshots compare with plain ==. std::hash is only dependable within one run, so don't store
// a snapshot. An iteration error ends the walk quietly; a missing `dir` gives an empty string.
std::string SnapshotTree(const fs::path& dir, const fs::path& exclude) {
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        // The comparison is by path text, so `exclude` must be spelled as the walk spells it,
        // starting with `dir`. The excluded entry itself is left out too, not just its contents.
        if (!exclude.empty() && it->path() == exclude) {
            it.disable_recursion_pending();
            continue;
        }
        auto rel = it->path().lexically_relative(dir).generic_string();
        // Directories get a fixed marker, so an empty one that appears or vanishes still changes
        // the snapshot.
        files[rel] = it->is_regular_file() ? ReadFile(it->path()) : "<dir>";
    }
    std::string out;
    for (const auto& [name, bytes] : files)
        out += name + "\n" + std::to_string(std::hash<std::string>{}(bytes)) + "\n";
    return out;
}

// The content package keeps its registries in statics; every test starts from none.
void ResetContentState() {
    Loadable::Loading.clear();
    Operation::Processing.clear();
    Operation::AfterUpdateOperations = nullptr;
    Bundle::Cache.clear();
    Bundle::Unused.clear();
    RawFile::Cache.clear();
    RawFile::Unused.clear();
    ManifestFile::Unused.clear();
    Download::Prepared.clear();
    Download::ClearWaiting();
    Download::Progressing.clear();
    Download::Cache.clear();
    // Settings a test may have changed go back to fixed values here; a new static setting needs a
    // line in this function too, or it leaks into later tests.
    Download::MaxDownloads = 10;
    Download::MaxBandwidth = 0;
    Download::StallLimit = 30.0;
    GetDownloadSize::FreeSpace = nullptr;
    Download::lastSampleTime = 0;
    Download::lastTotalDownloadedBytes = 0;
    Download::TotalBandwidth = 0;
    Download::BandwidthWindowClosed = nullptr;
    TransportPolicy::AllowInsecureHttp = false;
    Versions::Manifests.clear();
    Versions::PathWithManifests.clear();
    Versions::BundleWithPathOrUrLs.clear();
    Versions::nameWithPaths.clear();
    Versions::SkipUpdate = false;
    Versions::PlayerDataPath.clear();
    Versions::DownloadURL.clear();
    Versions::DownloadDataPath.clear();
    Versions::PlatformName.clear();
    Versions::customLoadPath = nullptr;
    Versions::getDownloadURL = nullptr;
    Updater::maxUpdateTimeSlice = 10;
    ContentIO::Install(std::make_shared<EngineIO>());
}

ContentTestEnv::ContentTestEnv()
    : m_root("kx-content"), m_clock(std::make_shared<engine::ManualClock>()) {
    // libzip reads entry times through mktime on the content workers. With TZ unset glibc rewrites
    // its zone name on every call under a lock that TSan cannot see; with TZ set and read once here,
    // before any worker starts, the workers only read it.
    setenv("TZ", "UTC", 0);
    tzset();
    engine::Engine::Reset();
    ResetContentState();
    RegisterContentComponents(); // the Updater and its creation at load
    engine::Engine::Instance().SetClock(m_clock);
    // Also creates <root>/app, the data path set below, as the parent of StreamingAssets.
    fs::create_directories(streamingAssets());
    fs::create_directories(persistent());
    fs::create_directories(m_root / "cache");
    engine::Application::SetDataPath((m_root / "app").string());
    engine::Application::SetStreamingAssetsPath(streamingAssets().string());
    engine::Application::SetPersistentDataPath(persistent().string());
    engine::Application::SetTemporaryCachePath((m_root / "cache").string());
    Versions::InitializeOnLoad();
}

ContentTestEnv::~ContentTestEnv() {
    engine::Engine::Reset();
    ResetContentState();
}

void ContentTestEnv::Tick(double frameMs) {
    // Milliseconds to seconds: the default 16 advances the clock by 0.016.
    m_clock->Advance(frameMs / 1000.0);
    engine::Engine::Instance().Tick();
}

bool ContentTestEnv::TickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit) {
    // Each pass moves the manual clock 16 ms however long it really took, so engine timeouts can
    // expire well before `limit`.
    return WaitUntil(done, [this] { Tick(); }, limit);
}

} // namespace kx::test

namespace kx::test {

void MakeZip(const fs::path& zipPath, const std::vector<std::pair<std::string, std::string>>& files) {
    auto staging = MakeTempDir("kx-zip");
    for (const auto& [name, bytes] : files)
        WriteFile(staging / name, bytes);
    fs::create_directories(zipPath.parent_path());
    // zip adds to an archive that already exists, so entries of an earlier one would survive
    // without this.
    fs::remove(zipPath);
    // The command changes into the staging folder so that entry names are relative to it; the
    // target must therefore be absolute.
    auto command = "cd '" + staging.string() + "' && zip -q -X -r '" + fs::absolute(zipPath).string() + "' .";
    int rc = std::system(command.c_str());
    // Removed before the result is checked, so a failed zip leaves no staging folder behind.
    fs::remove_all(staging);
    if (rc != 0) throw std::runtime_error("zip failed: " + command);
}

void MakeBundle(const fs::path& bundlePath, const std::vector<std::pair<std::string, std::string>>& assets) {
    engine::BundleWriter writer(bundlePath.filename().string());
    for (const auto& [path, bytes] : assets)
        writer.Add(path, bytes);
    std::string error;
    if (!writer.Write(bundlePath, error)) throw std::runtime_error("bundle not written: " + error);
}

Manifest MakeManifest(int version, const std::vector<std::pair<std::string, std::string>>& bundles,
                      const std::string& assetDir) {
    Manifest m;
    m.version = version;
    std::vector<std::string> paths;
    for (const auto& [name, bytes] : bundles) {
        auto info = std::make_shared<BundleInfo>();
        // Taken before the push_back below, so the id equals the bundle's index. For bundles "ui"
        // and "map" the ids are 0 and 1, and the asset at index 1 is "Assets/map.txt" in bundle 1.
        info->id = static_cast<int32_t>(m.bundles.size());
        info->name = name;
        info->size = bytes.size();
        info->crc = ComputeCRC32(bytes);
        // The bundle's asset list holds one entry, its own id, because the asset and its bundle
        // share the same number.
        info->assets = m.lists.Add({info->id});
        AssetInfo asset;
        asset.id = info->id;
        asset.bundle = info->id;
        m.assets.push_back(asset);
        paths.push_back(assetDir + name + ".txt");
        m.nameWithBundles[name] = info;
        m.bundles.push_back(info);
    }
    // `paths` was filled in step with m.assets, so path i belongs to asset i; Remapping runs once
    // both are complete.
    m.SetAllAssetPaths(paths);
    m.Remapping();
    return m;
}

} // namespace kx::test
