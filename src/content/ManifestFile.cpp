#include "src/content/ManifestFile.h"

#include "src/content/Crc32.h"
#include "src/content/Logger.h"
#include "src/content/Manifest.h"
#include "src/content/SafeName.h"
#include "src/content/Versions.h"

#include <filesystem>

namespace kx {

namespace {

bool FileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// Whether the file at `path` exists and has the CRC the version file announces.
bool MatchesCrc(const std::string& path, uint32_t crc) {
    if (!FileExists(path)) return false;
    auto local = ComputeFileCRC32(path);
    return local && *local == crc;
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
    file->name = manifestName;
    return file;
}

void ManifestFile::UpdateUnused() {
    DrainUnused(Unused, [](const std::shared_ptr<ManifestFile>& file) { file->Unload(); });
}

void ManifestFile::OnUnused() {
    Unused.push_back(std::static_pointer_cast<ManifestFile>(shared_from_this()));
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

void ManifestFile::ReadAndRegister(const std::string& path, bool includeInBuild) {
    auto manifest = std::make_shared<Manifest>();
    manifest->includeInBuild = includeInBuild;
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

void BuiltinManifestFile::StartRequest(const std::string& url, const std::string& savePath) {
    std::error_code ec;
    std::filesystem::remove(savePath, ec);
    Logger::I("Download {0} and save to {1}", url, savePath);
    request = ContentIO::Current().SendWebRequest(url, savePath);
}

void BuiltinManifestFile::OnLoad() {
    if (!CheckName()) return;
    pathOrURL = Versions::GetPlayerDataURL(name);
    auto versionFile = Manifest::GetVersionFile(name);
    StartRequest(Versions::GetPlayerDataURL(versionFile), Versions::GetTemporaryPath(versionFile));
    status = LoadableStatus::CheckVersion;
}

void BuiltinManifestFile::OnUpdate() {
    switch (status) {
    case LoadableStatus::CheckVersion: {
        if (!request) {
            Finish(std::string("request == null with ") + ToString(status));
            return;
        }
        progress = request->progress() * 0.2f;
        if (!request->isDone()) return;
        if (auto failure = request->error(); !failure.empty()) {
            Finish(failure);
            return;
        }
        auto versionPath = Versions::GetTemporaryPath(Manifest::GetVersionFile(name));
        if (!FileExists(versionPath)) {
            Finish("version not exist.");
            return;
        }
        auto version = ReadVersion(versionPath);
        if (!version) return;
        request.reset();
        auto savePath = Versions::GetTemporaryPath(name);
        if (MatchesCrc(savePath, version->crc)) {
            Logger::I("Skip to download {0}, because nothing to update.", name);
            status = LoadableStatus::Loading;
            return;
        }
        StartRequest(pathOrURL, savePath);
        status = LoadableStatus::Downloading;
        return;
    }
    case LoadableStatus::Downloading: {
        if (!request) {
            Finish(std::string("request == nul with ") + ToString(status));
            return;
        }
        progress = 0.2f + request->progress();
        if (!request->isDone()) return;
        if (auto failure = request->error(); !failure.empty()) {
            Finish(failure);
            return;
        }
        request.reset();
        status = LoadableStatus::Loading;
        return;
    }
    case LoadableStatus::Loading:
        ReadAndRegister(Versions::GetTemporaryPath(name), true);
        return;
    default:
        return;
    }
}

float DownloadManifestFile::DownloadProgress() const {
    return download ? download->progress() : 0.0f;
}

void DownloadManifestFile::OnLoad() {
    if (!CheckName()) return;
    pathOrURL = Versions::GetDownloadURL(name);
    versionName = Manifest::GetVersionFile(name);
    download = Download::DownloadAsync(Versions::GetDownloadURL(versionName),
                                       Versions::GetDownloadDataPath(versionName));
    status = LoadableStatus::CheckVersion;
}

void DownloadManifestFile::OnUpdate() {
    switch (status) {
    case LoadableStatus::CheckVersion: {
        if (!download) {
            Finish(std::string("request == null with ") + ToString(status));
            return;
        }
        progress = DownloadProgress() * 0.2f;
        if (!download->isDone()) return;
        if (auto failure = download->error(); !failure.empty()) {
            Finish(failure);
            return;
        }
        auto versionPath = Versions::GetDownloadDataPath(versionName);
        if (!FileExists(versionPath)) {
            Finish("version not exist.");
            return;
        }
        auto version = ReadVersion(versionPath);
        if (!version) return;
        auto savePath = Versions::GetDownloadDataPath(name);
        if (MatchesCrc(savePath, version->crc)) {
            Logger::I("Skip to download {0}, because nothing to update.", name);
            download.reset();
            status = LoadableStatus::Loading;
            return;
        }
        download = Download::DownloadAsync(pathOrURL, savePath);
        status = LoadableStatus::Downloading;
        return;
    }
    case LoadableStatus::Downloading: {
        if (!download) {
            Finish(std::string("request == nul with ") + ToString(status));
            return;
        }
        progress = 0.2f + DownloadProgress();
        if (!download->isDone()) return;
        if (auto failure = download->error(); !failure.empty()) {
            Finish(failure);
            return;
        }
        download.reset();
        status = LoadableStatus::Loading;
        return;
    }
    case LoadableStatus::Loading:
        ReadAndRegister(Versions::GetDownloadDataPath(name), false);
        return;
    default:
        return;
    }
}

} // namespace kx
