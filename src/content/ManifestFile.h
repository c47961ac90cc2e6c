#pragma once

#include "src/content/ContentIO.h"
#include "src/content/Download.h"
#include "src/content/Loadable.h"
#include "src/content/VersionFile.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx {

class Manifest;

// A manifest brought into the registry: checked against its version file, fetched when its local
// copy differs, read and registered.
class ManifestFile : public Loadable {
public:
    static inline std::vector<std::shared_ptr<ManifestFile>> Unused;

    // Lower-case manifest name.
    std::string name;

    static std::shared_ptr<ManifestFile> LoadAsync(const std::string& name, bool builtin);
    static std::shared_ptr<ManifestFile> Create(const std::string& name, bool builtin);
    static void UpdateUnused();

protected:
    void OnUnused() override;
    // Finishes with a clear error and returns false when `name` may not be joined to a content root.
    bool CheckName();
    // Reads the version file; finishes with the error and returns nothing when it is malformed.
    std::optional<VersionFileInfo> ReadVersion(const std::string& versionPath);
    // Reads and registers the manifest at `path`; a malformed file fails the load instead.
    void ReadAndRegister(const std::string& path, bool includeInBuild);
};

// A manifest shipped in the application package, read through web requests on the player data URL.
class BuiltinManifestFile : public ManifestFile {
public:
    std::shared_ptr<ContentRequest> request;

protected:
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnload() override { request.reset(); }

private:
    void StartRequest(const std::string& url, const std::string& savePath);
};

// A manifest on the content server, kept in the download data path.
class DownloadManifestFile : public ManifestFile {
public:
    std::shared_ptr<Download> download;
    std::string versionName;

protected:
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnload() override { download.reset(); }

private:
    float DownloadProgress() const;
};

} // namespace kx
