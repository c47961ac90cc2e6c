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

// A manifest brought into the registry: its version file is fetched, the manifest itself is
// fetched when the local copy differs, then read and registered. One state machine serves both
// kinds; the kind decides where the files come from, where they are kept and how they travel.
class ManifestFile : public Loadable {
public:
    static inline std::vector<std::shared_ptr<ManifestFile>> Unused;

    // Lower-case manifest name.
    std::string name;
    // name + ".version"
    std::string versionName;

    static std::shared_ptr<ManifestFile> LoadAsync(const std::string& name, bool builtin);
    static std::shared_ptr<ManifestFile> Create(const std::string& name, bool builtin);
    static void UpdateUnused();

protected:
    // A running fetch as the state machine polls it.
    class Transfer {
    public:
        virtual ~Transfer() = default;
        virtual bool isDone() = 0;
        virtual float progress() = 0;
        virtual std::string error() = 0;
    };

    // Where `file` (the manifest or its version file) is fetched from.
    virtual std::string SourceOf(const std::string& file) = 0;
    // Where a fetch of `file` saves it.
    virtual std::string FetchPathOf(const std::string& file) = 0;
    // Where the manifest is compared, read and registered from.
    virtual std::string InstalledPathOf(const std::string& file) = 0;
    virtual bool includeInBuild() const = 0;
    // Starts fetching `url` into `savePath`; `again` when the same file was fetched a moment ago.
    virtual void StartTransfer(const std::string& url, const std::string& savePath, bool again) = 0;
    // The running fetch, or null.
    virtual Transfer* transfer() = 0;
    virtual void DropTransfer() = 0;
    // Whether a fetched manifest must match its version file's length and CRC before it is taken;
    // a mismatch is fetched once more, then fails the load, leaving the installed copy alone.
    virtual bool ChecksFetchedManifest() const { return false; }
    // Moves fetched files to where they are installed; false (with the load finished) on failure.
    virtual bool InstallFetched(bool manifestFetched) { return (void)manifestFetched, true; }
    // Removes fetched files that were not installed.
    virtual void DiscardFetched() {}

    void OnLoad() final;
    void OnUpdate() final;
    void OnUnused() override;
    void OnComplete() override;
    void OnUnload() final { DropTransfer(); }

private:
    void StartVersionCheck(bool again);
    void OnVersionFetched();
    void OnManifestFetched();
    // Finishes with a clear error and returns false when `name` may not be joined to a content root.
    bool CheckName();
    // Reads the version file; finishes with the error and returns nothing when it is malformed.
    std::optional<VersionFileInfo> ReadVersion(const std::string& versionPath);
    // Reads and registers the manifest at `path`; a malformed file fails the load instead.
    void ReadAndRegister(const std::string& path);

    VersionFileInfo m_version;
    bool m_manifestFetched = false;
    bool m_fetchedAgain = false;
};

// A manifest shipped in the application package, read through web requests on the player data
// URL into the temporary cache.
class BuiltinManifestFile : public ManifestFile {
public:
    std::shared_ptr<ContentRequest> request;

protected:
    std::string SourceOf(const std::string& file) override;
    std::string FetchPathOf(const std::string& file) override;
    std::string InstalledPathOf(const std::string& file) override { return FetchPathOf(file); }
    bool includeInBuild() const override { return true; }
    void StartTransfer(const std::string& url, const std::string& savePath, bool again) override;
    Transfer* transfer() override;
    void DropTransfer() override;

private:
    class RequestTransfer;
    std::unique_ptr<Transfer> m_transfer;
};

// A manifest on the content server, kept in the download data path. Both files are fetched beside
// their installed copies under a ".part" name and replace them only once the manifest agrees with
// its version file.
class DownloadManifestFile : public ManifestFile {
public:
    static constexpr const char* kFetchSuffix = ".part";

    std::shared_ptr<Download> download;

protected:
    std::string SourceOf(const std::string& file) override;
    std::string FetchPathOf(const std::string& file) override;
    std::string InstalledPathOf(const std::string& file) override;
    bool includeInBuild() const override { return false; }
    void StartTransfer(const std::string& url, const std::string& savePath, bool again) override;
    Transfer* transfer() override;
    void DropTransfer() override;
    bool ChecksFetchedManifest() const override { return true; }
    bool InstallFetched(bool manifestFetched) override;
    void DiscardFetched() override;

private:
    class DownloadTransfer;
    std::unique_ptr<Transfer> m_transfer;
};

} // namespace kx
