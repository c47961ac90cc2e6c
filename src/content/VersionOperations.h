#pragma once

#include "src/content/Download.h"
#include "src/content/Manifest.h"
#include "src/content/ManifestFile.h"
#include "src/content/Operation.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace kx {

// Registers the built-in manifests.
class InitializeVersions : public Operation {
public:
    std::vector<std::shared_ptr<ManifestFile>> assets;
    std::vector<std::string> errors;
    std::vector<std::string> manifests;

    void Start() override;
    void Update() override;
};

// Brings the server's manifests in, behind the built-in ones.
class UpdateVersions : public Operation {
public:
    std::vector<std::string> manifests;
    std::vector<std::shared_ptr<ManifestFile>> assets;

    void Start() override;
    void Update() override;
};

// Which bundles of the downloaded manifests are missing or of the wrong length locally, and how many
// bytes they are.
class GetDownloadSize : public Operation {
public:
    std::vector<BundleInfoPtr> bundles;
    std::vector<DownloadInfo> result;
    int32_t index = 0;
    uint64_t totalSize = 0;
    std::vector<std::string> groupNames;

    int32_t count() const { return static_cast<int32_t>(bundles.size()); }
    std::string current() const;

    void Start() override;
    void Update() override;

private:
    std::unordered_set<std::string> m_savePaths;
};

// Downloads what a size query found.
class DownloadVersions : public Operation {
public:
    std::vector<std::shared_ptr<Download>> downloads;
    std::vector<DownloadInfo> groups;
    uint64_t totalSize = 0;
    uint64_t downloadedBytes = 0;

    void Start() override;
    void Update() override;
};

// Deletes files directly inside the download data directory that no downloaded manifest lists.
class ClearVersions : public Operation {
public:
    std::unordered_set<std::string> usedFiles;
    std::vector<std::string> allFiles;
    int32_t index = 0;

    void Start() override;
    void Update() override;
};

} // namespace kx
