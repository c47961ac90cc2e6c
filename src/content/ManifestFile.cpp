/*
 * Brings a manifest from its source into the registry in steps driven by repeated OnUpdate calls.
 * OnLoad checks the name and starts fetching the version file, whose contents then decide whether
 * the manifest itself is fetched or the present copy is kept. The Loading step installs what was
 * fetched, parses it and hands it to Versions. The base class owns the states and their order,
 * while the two derived kinds supply the paths and the transfer that OnUpdate polls. A step that
 * fails calls Finish with a message and starts nothing further.
 */
#include "src/content/ManifestFile.h"

#include "src/content/Crc32.h"
#include "src/content/Logger.h"
#include "src/content/Manifest.h"
#include "src/content/SafeName.h"
#include "src/content/Versions.h"

#include <fmt/format.h>

#include <filesystem>

namespace kx {

namespace {

namespace fs = std::filesystem;

bool FileExists(const std::string& path) {
    std::error_code ec;
    return fs::is_regular_file(path, ec);
}

// Whether the file at `path` exists and has the CRC the version file announces.
bool MatchesCrc(const std::string& path, uint32_t crc) {
    if (!FileExists(path)) return false;
    auto local = ComputeFileCRC32(path);
    // An unreadable file gives no CRC and counts as a mismatch, so it leads to a new fetch instead
    // of failing the load.
    return local && *local == crc;
}

// Why the file at `path` is not the manifest the version file describes; empty when it is.
std::string Disagreement(const std::string& path, const VersionFileInfo& version) {
    std::error_code ec;
    // The length goes first because it needs no reading of the contents. A missing file sets `ec`
    // and so gets a non-empty reason, which OnVersionFetched takes as a need to download.
    const uint64_t length = fs::file_size(path, ec);
    if (ec) return "Unable to read " + path;
    if (length != version.length)
        return fmt::format("length {0} differs from the version file's {1}", length, version.length);
    auto crc = ComputeFileCRC32(path);
    if (!crc) return "Unable to read " + path;
    if (*crc != version.crc) return fmt::format("crc {0} differs from the version file's {1}", *crc, version.crc);
    return {};
}

void RemoveFile(const std::string& path) {
    std::error_code ec;
    fs::remove(path, ec);
}

} // namespace

std::shared_ptr<ManifestFile> ManifestFile::LoadAsync(const std::string& manifestName, bool builtin) {
    auto file = Versions::CreateManifest(manifestName, builtin);
    file->Load();
    return file;
}

std::shared_ptr<ManifestFile> ManifestFile::Create(const std::string& manifestName, bool builtin) {
    std::shared_ptr<ManifestFile> file;
    if (builtin)
        file = std::make_shared<BuiltinManifestFile>();
    else
        file = std::make_shared<DownloadManifestFile>();
    // Only the name is set here; versionName stays empty until OnLoad derives it.
    file->name = manifestName;
    return file;
}

void ManifestFile::UpdateUnused() {
    DrainUnused(Unused, [](const std::shared_ptr<ManifestFile>& file) { file->Unload(); });
}

void ManifestFile::OnUnused() {
    Unused.push_back(std::static_pointer_cast<ManifestFile>(shared_from_this()));
}

void ManifestFile::OnComplete() {
    // Fetched files are dropped on failure alone; after a successful download InstallFetched has
    // already moved them.
    if (status == LoadableStatus::FailedToLoad) DiscardFetched();
}

bool ManifestFile::CheckName() {
    if (IsSafeRelativeName(name)) return true;
    Finish("Invalid manifest name \"" + name + "\"");
    return false;
}

std::optional<VersionFileInfo> ManifestFile::ReadVersion(const std::string& versionPath) {
    try {
        auto version = ReadVersionFile(versionPath);
        Logger::I("Read {0} with version {1} crc {2}", name, version.version, version.crc);
        return version;
    } catch (const std::exception& e) {
        Finish(e.what());
        return std::nullopt;
    }
}

void ManifestFile::ReadAndRegister(const std::string& path) {
    // A new Manifest is filled and reaches Versions only after Load returned without throwing, so
    // a malformed file registers nothing.
    auto manifest = std::make_shared<Manifest>();
    manifest->includeInBuild = includeInBuild();
    manifest->name = name;
    try {
        manifest->Load(path);
    } catch (const std::exception& e) {
        Finish("Malformed manifest " + path + ": " + e.what());
        return;
    }
    Versions::Load(path, manifest);
    Finish();
}

void ManifestFile::OnLoad() {
    if (!CheckName()) return;
    pathOrURL = SourceOf(name);
    versionName = Manifest::GetVersionFile(name);
    StartVersionCheck(false);
}

void ManifestFile::StartVersionCheck(bool again) {
    // Cleared so that a check ending in "nothing to update" does not make InstallFetched move a
    // manifest that this round did not fetch.
    m_manifestFetched = false;
    StartTransfer(SourceOf(versionName), FetchPathOf(versionName), again);
    status = LoadableStatus::CheckVersion;
}

void ManifestFile::OnUpdate() {
    if (status != LoadableStatus::CheckVersion && status != LoadableStatus::Downloading &&
        status != LoadableStatus::Loading)
        return;
    // Handled before the transfer lookup, since DropTransfer has already run and transfer() would
    // give null here. An InstallFetched that returns false has called Finish itself, so nothing
    // more is done.
    if (status == LoadableStatus::Loading) {
        if (InstallFetched(m_manifestFetched)) ReadAndRegister(InstalledPathOf(name));
        return;
    }
    const bool checking = status == LoadableStatus::CheckVersion;
    Transfer* running = transfer();
    if (!running) {
        Finish(std::string(checking ? "request == null with " : "request == nul with ") + ToString(status));
        return;
    }
    // The version fetch fills the first fifth: half done, it reports 0.5 * 0.2 = 0.1. A manifest
    // fetch starts from 0.2.
    progress = checking ? running->progress() * 0.2f : 0.2f + running->progress();
    if (!running->isDone()) return;
    if (auto failure = running->error(); !failure.empty()) {
        Finish(failure);
        return;
    }
    // Dropped before the handlers run, because they may start the next transfer and a later drop
    // would discard that one.
    DropTransfer();
    if (checking)
        OnVersionFetched();
    else
        OnManifestFetched();
}

void ManifestFile::OnVersionFetched() {
    auto versionPath = FetchPathOf(versionName);
    if (!FileExists(versionPath)) {
        Finish("version not exist.");
        return;
    }
    auto version = ReadVersion(versionPath);
    if (!version) return;
    m_version = *version;
    auto installed = InstalledPathOf(name);
    // The downloaded kind compares length and CRC, the built-in kind the CRC alone. On a match
    // Downloading is skipped and m_manifestFetched is still false, so installing moves just the
    // new version file.
    if (ChecksFetchedManifest() ? Disagreement(installed, m_version).empty() : MatchesCrc(installed, m_version.crc)) {
        Logger::I("Skip to download {0}, because nothing to update.", name);
        status = LoadableStatus::Loading;
        return;
    }
    StartTransfer(pathOrURL, FetchPathOf(name), m_fetchedAgain);
    status = LoadableStatus::Downloading;
}

void ManifestFile::OnManifestFetched() {
    m_manifestFetched = true;
    if (ChecksFetchedManifest()) {
        // Compared while still under the fetch path, so a bad download does not touch the
        // installed copy. The first mismatch restarts the round from the version file; with
        // m_fetchedAgain set, another one fails the load.
        if (auto why = Disagreement(FetchPathOf(name), m_version); !why.empty()) {
            // A content network may still be spreading the new pair: ask for both once more.
            if (!m_fetchedAgain) {
                Logger::W("Manifest {0} does not match its version file ({1}); fetching both again.", name, why);
                m_fetchedAgain = true;
                StartVersionCheck(true);
                return;
            }
            Finish(fmt::format("Manifest {0} does not match its version file: {1}", name, why));
            return;
        }
    }
    status = LoadableStatus::Loading;
}

// Built in.

class BuiltinManifestFile::RequestTransfer : public ManifestFile::Transfer {
public:
    // Keeps a reference to the owner's request member, not a copy, so one adapter follows each new
    // request. It must not be polled while that member is null; transfer() checks this first.
    explicit RequestTransfer(std::shared_ptr<ContentRequest>& request) : m_request(request) {}
    bool isDone() override { return m_request->isDone(); }
    float progress() override { return m_request->progress(); }
    std::string error() override { return m_request->error(); }

private:
    std::shared_ptr<ContentRequest>& m_request;
};

std::string BuiltinManifestFile::SourceOf(const std::string& file) {
    return Versions::GetPlayerDataURL(file);
}

std::string BuiltinManifestFile::FetchPathOf(const std::string& file) {
    return Versions::GetTemporaryPath(file);
}

void BuiltinManifestFile::StartTransfer(const std::string& url, const std::string& savePath, bool) {
    // Built-in files are fetched and read at the same path, so a leftover version file would pass
    // the existence check after a fetch that saved nothing. The old manifest is removed here too,
    // but not before its CRC was found to differ.
    RemoveFile(savePath);
    Logger::I("Download {0} and save to {1}", url, savePath);
    request = ContentIO::Current().SendWebRequest(url, savePath);
}

ManifestFile::Transfer* BuiltinManifestFile::transfer() {
    if (!request) return nullptr;
    if (!m_transfer) m_transfer = std::make_unique<RequestTransfer>(request);
    return m_transfer.get();
}

void BuiltinManifestFile::DropTransfer() {
    request.reset();
}

// Downloaded.

class DownloadManifestFile::DownloadTransfer : public ManifestFile::Transfer {
public:
    explicit DownloadTransfer(std::shared_ptr<Download>& download) : m_download(download) {}
    bool isDone() override { return m_download->isDone(); }
    float progress() override { return m_download->progress(); }
    std::string error() override { return m_download->error(); }

private:
    std::shared_ptr<Download>& m_download;
};

std::string DownloadManifestFile::SourceOf(const std::string& file) {
    return Versions::GetDownloadURL(file);
}

std::string DownloadManifestFile::FetchPathOf(const std::string& file) {
    // A manifest "base" is saved as "base.part" and its version file as "base.version.part", which
    // leaves the installed names untouched until InstallFetched.
    return Versions::GetDownloadDataPath(file + kFetchSuffix);
}

std::string DownloadManifestFile::InstalledPathOf(const std::string& file) {
    return Versions::GetDownloadDataPath(file);
}

void DownloadManifestFile::StartTransfer(const std::string& url, const std::string& savePath, bool again) {
    DownloadInfo info;
    info.url = url;
    info.savePath = savePath;
    download = again ? Download::DownloadAgain(info) : Download::DownloadAsync(info);
}

ManifestFile::Transfer* DownloadManifestFile::transfer() {
    if (!download) return nullptr;
    if (!m_transfer) m_transfer = std::make_unique<DownloadTransfer>(download);
    return m_transfer.get();
}

void DownloadManifestFile::DropTransfer() {
    download.reset();
}

bool DownloadManifestFile::InstallFetched(bool manifestFetched) {
    // The manifest first: should the version file stay behind, the next check fetches the pair again.
    std::vector<std::string> files;
    if (manifestFetched) files.push_back(name);
    files.push_back(versionName);
    for (const auto& file : files) {
        std::error_code ec;
        // The rename replaces an existing destination file, so the old copy needs no removal
        // first.
        fs::rename(FetchPathOf(file), InstalledPathOf(file), ec);
        if (ec) {
            Finish(fmt::format("Unable to install {0}: {1}", InstalledPathOf(file), ec.message()));
            return false;
        }
    }
    return true;
}

void DownloadManifestFile::DiscardFetched() {
    RemoveFile(FetchPathOf(name));
    RemoveFile(FetchPathOf(versionName));
}

} // namespace kx
