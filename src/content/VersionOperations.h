#pragma once

#include "src/content/Download.h"
#include "src/content/Manifest.h"
#include "src/content/ManifestFile.h"
#include "src/content/Operation.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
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
// bytes they are. When the download directory has less free space than that takes, the query
// fails with `storageFull` set, before anything is fetched.
class GetDownloadSize : public Operation {
public:
    // Free bytes of the file system holding a directory; nothing when it cannot be told.
    using FreeSpaceFn = std::function<std::optional<uint64_t>(const std::string& directory)>;
    // The file system's available space by default; tests set their own.
    static inline FreeSpaceFn FreeSpace;

    std::vector<BundleInfoPtr> bundles;
    std::vector<DownloadInfo> result;
    int32_t index = 0;
    uint64_t totalSize = 0;
    std::vector<std::string> groupNames;
    bool storageFull = false;

    int32_t count() const { return static_cast<int32_t>(bundles.size()); }
    std::string current() const;

    void Start() override;
    void Update() override;

private:
    void FinishWithSpaceCheck();

    std::unordered_set<std::string> m_savePaths;
    // Bytes of the wrong-length files the downloads replace (each is deleted before its download).
    uint64_t m_replacedBytes = 0;
};

// Downloads what a size query found. Fails, one line per failed transfer, when any transfer
// failed; `storageFull` tells that local storage refused a file.
class DownloadVersions : public Operation {
public:
    std::vector<std::shared_ptr<Download>> downloads;
    std::vector<DownloadInfo> groups;
    uint64_t totalSize = 0;
    uint64_t downloadedBytes = 0;
    bool storageFull = false;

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
