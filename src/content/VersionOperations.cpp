/*
 * Carries out content maintenance as operations: loading and updating manifests, working out what
 * to download, downloading it, and deleting files that no counted manifest uses. The Versions
 * functions at the end fill in an operation's inputs and call Start; Update then advances it until
 * it calls Finish. The result list of GetDownloadSize has the form DownloadVersions takes as its
 * groups. The loops over bundles and files share the Updater's time slice and keep their place in
 * index between calls.
 */
#include "src/content/VersionOperations.h"

#include "src/content/Logger.h"
#include "src/content/SafeName.h"
#include "src/content/Updater.h"
#include "src/content/Versions.h"
#include "src/util/text/Text.h"

#include <fmt/format.h>

#include <filesystem>

namespace kx {

namespace {

// True for an empty list, so an operation without manifests finishes at its first Update.
bool AllDone(const std::vector<std::shared_ptr<ManifestFile>>& files) {
    for (const auto& file : files)
        if (!file->isDone()) return false;
    return true;
}

// Without lines the result is empty, and that is what Finish receives when nothing failed.
std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const auto& line : lines) {
        if (!out.empty()) out += '\n';
        out += line;
    }
    return out;
}

} // namespace

void InitializeVersions::Start() {
    for (const auto& manifestName : manifests)
        assets.push_back(ManifestFile::LoadAsync(manifestName, true));
    Operation::Start();
}

void InitializeVersions::Update() {
    if (status != OperationStatus::Processing || !AllDone(assets)) return;
    // A failed file was released on completion and unloaded by the unused pass before this pass.
    for (const auto& file : assets) {
        // The error is copied before assets is cleared below, which drops this operation's hold on
        // the file.
        if (file->status == LoadableStatus::Unloaded)
            errors.push_back("Failed to load " + file->pathOrURL + " with " + file->error);
        else
            file->Release();
    }
    assets.clear();
    Finish(JoinLines(errors));
}

void UpdateVersions::Start() {
    // Comes before the SkipUpdate test because that branch calls Finish at once, and Finish has to
    // follow the start.
    Operation::Start();
    if (Versions::SkipUpdate) {
        Finish();
        return;
    }
    for (const auto& manifestName : manifests)
        assets.push_back(ManifestFile::LoadAsync(manifestName, false));
}

void UpdateVersions::Update() {
    if (status != OperationStatus::Processing || !AllDone(assets)) return;
    std::vector<std::string> errors;
    for (const auto& file : assets) {
        // As in InitializeVersions::Update, a file that failed is already unloaded here, so
        // Release is called only on the others, once for the LoadAsync in Start.
        if (file->status == LoadableStatus::Unloaded)
            errors.push_back("Failed to load " + std::string(text::FileName(file->pathOrURL)) + " with " +
                             file->error);
        else
            file->Release();
    }
    assets.clear();
    Finish(JoinLines(errors));
}

// Empty when index lies outside the list, as it does after the last bundle.
std::string GetDownloadSize::current() const {
    return index >= 0 && index < count() ? bundles[static_cast<size_t>(index)]->name : std::string();
}

void GetDownloadSize::Start() {
    Operation::Start();
    if (!Versions::SkipUpdate) {
        index = 0;
        totalSize = 0;
        bundles.clear();
        bundles = Versions::GetBundlesWithGroups(groupNames);
        // With bundles to check the operation stays open for Update. An empty list has to finish
        // here, because Update reads bundles[index] before it compares index with the count.
        if (!bundles.empty()) return;
    }
    Finish();
}

void GetDownloadSize::Update() {
    if (status != OperationStatus::Processing) return;
    Updater::SlicedLoop sliced;
    // The slice is tested after the step, so each call handles at least one bundle and the
    // operation moves on even when earlier passes have used up the frame.
    do {
        const auto& bundle = *bundles[static_cast<size_t>(index)];
        if (!IsSafeRelativeName(bundle.name)) {
            Logger::E("Skip bundle with invalid name \"{0}\"", bundle.name);
        } else {
            auto savePath = Versions::GetDownloadDataPath(bundle.name);
            std::error_code ec;
            const bool exists = std::filesystem::is_regular_file(savePath, ec);
            const uint64_t length = exists ? std::filesystem::file_size(savePath, ec) : 0;
            // A file whose length cannot be read sets ec and counts as not present, so it is
            // downloaded again. Only the length is compared here, not the CRC.
            const bool present = exists && !ec && length == bundle.size;
            // The insert fails for a path already listed, so two bundles with the same save path
            // are counted and queued once.
            if (!present && m_savePaths.insert(savePath).second) {
                totalSize += bundle.size;
                // Remembers how much space the outdated file takes up, for the balance in
                // FinishWithSpaceCheck.
                m_replacedBytes += exists && !ec ? length : 0;
                DownloadInfo info;
                info.crc = bundle.crc;
                info.url = Versions::GetDownloadURL(bundle.name);
                info.size = bundle.size;
                info.savePath = savePath;
                result.push_back(std::move(info));
            }
        }
        if (++index >= count()) {
            FinishWithSpaceCheck();
            return;
        }
    } while (!Updater::busy());
}

void GetDownloadSize::FinishWithSpaceCheck() {
    // Only the growth needs room: 500 bytes to download over old files of 200 need 300 free. When
    // the old files are at least as large the result is 0, where the unsigned subtraction could
    // wrap.
    const uint64_t needed = totalSize > m_replacedBytes ? totalSize - m_replacedBytes : 0;
    if (needed == 0) {
        Finish();
        return;
    }
    // Stays empty when the file system query fails, and the operation then finishes without a
    // space error. FreeSpace, when set, replaces that query.
    std::optional<uint64_t> free;
    if (FreeSpace) {
        free = FreeSpace(Versions::DownloadDataPath);
    } else {
        std::error_code ec;
        auto space = std::filesystem::space(Versions::DownloadDataPath, ec);
        if (!ec) free = space.available;
    }
    if (free && *free < needed) {
        storageFull = true;
        Finish(fmt::format("Not enough free space in {0}: {1} bytes to download, {2} available",
                           Versions::DownloadDataPath, needed, *free));
        return;
    }
    Finish();
}

void DownloadVersions::Start() {
    Operation::Start();
    // The total comes from the sizes given in the infos, so the progress in Update is measured
    // against what was announced.
    for (const auto& info : groups) {
        downloads.push_back(Download::DownloadAsync(info));
        totalSize += info.size;
    }
    downloadedBytes = 0;
}

void DownloadVersions::Update() {
    if (status != OperationStatus::Processing) return;
    // Summed afresh on each call because every download keeps its own running count. With 300 of
    // 1200 bytes the share is 0.25; a total of 0 gives 0 instead of a division by zero.
    uint64_t sum = 0;
    bool allDone = true;
    for (const auto& download : downloads) {
        sum += download->downloadedBytes;
        allDone = allDone && download->isDone();
    }
    downloadedBytes = sum;
    auto share =
        totalSize ? static_cast<float>(static_cast<double>(downloadedBytes) / static_cast<double>(totalSize))
                  : 0.0f;
    progress = share;
    if (!allDone) return;
    // A failed file may have the right length but wrong bytes; removing it lets the next size
    // query find it again instead of taking it for installed.
    std::vector<std::string> failures;
    // Reached only once all downloads are done, so no file is removed while its own transfer is
    // still running.
    for (const auto& download : downloads) {
        if (download->status != DownloadStatus::Failed) continue;
        failures.push_back(fmt::format("Unable to download {0} with error {1}", download->info.url,
                                       download->error()));
        storageFull = storageFull || download->storageFull;
        std::error_code ec;
        // The save path comes in with the caller's DownloadInfo, so a file is deleted only if it
        // lies under the download data path. A failed removal is ignored.
        if (IsInsideDirectory(download->info.savePath, Versions::DownloadDataPath))
            std::filesystem::remove(download->info.savePath, ec);
    }
    Finish(JoinLines(failures));
    // Failed transfers stay visible: the progress keeps the share of bytes that arrived.
    if (totalSize) progress = share;
}

void ClearVersions::Start() {
    Operation::Start();
    namespace fs = std::filesystem;
    std::error_code ec;
    // Lists the top level only. With ec passed in, a missing or unreadable directory ends the loop
    // instead of throwing, and there is then nothing to clear.
    for (fs::directory_iterator it(Versions::DownloadDataPath, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec))
            allFiles.push_back(Versions::GetDownloadDataSystemPath(it->path().filename().string()));
    }
    index = 0;
    for (const auto& manifest : Versions::Manifests) {
        // A manifest with includeInBuild set protects nothing: a downloaded file that only it
        // names is treated as unused.
        if (manifest->includeInBuild || manifest->name.empty()) continue;
        // Kept names go through the same GetDownloadDataSystemPath as the listed files, because
        // Update looks them up by their exact path.
        usedFiles.insert(Versions::GetDownloadDataSystemPath(manifest->name));
        usedFiles.insert(Versions::GetDownloadDataSystemPath(Manifest::GetVersionFile(manifest->name)));
        for (const auto& bundle : manifest->bundles)
            if (!bundle->name.empty()) usedFiles.insert(Versions::GetDownloadDataSystemPath(bundle->name));
    }
}

void ClearVersions::Update() {
    if (status != OperationStatus::Processing) return;
    Updater::SlicedLoop sliced;
    // Tested before the step, unlike in GetDownloadSize, because allFiles may be empty.
    while (index < static_cast<int32_t>(allFiles.size())) {
        const auto& file = allFiles[static_cast<size_t>(index)];
        std::error_code ec;
        // A file that cannot be removed is passed over without an error and stays on disk.
        if (!usedFiles.contains(file) && std::filesystem::exists(file, ec)) std::filesystem::remove(file, ec);
        // Advanced before the slice is tested, so the next call goes on with the following file.
        ++index;
        if (Updater::busy()) return;
    }
    Finish();
}

} // namespace kx

namespace kx {

// Start runs before the caller gets the operation, which may therefore be finished already, as
// with UpdateAsync under SkipUpdate or a size query that matches no bundles.
template <class T> static std::shared_ptr<T> Started(std::shared_ptr<T> operation) {
    operation->Start();
    return operation;
}

std::shared_ptr<InitializeVersions> Versions::InitializeAsync(std::vector<std::string> manifestNames) {
    // Has to come before Started, since starting the operation already begins loading manifests.
    InitializeOnLoad();
    auto operation = std::make_shared<InitializeVersions>();
    operation->manifests = std::move(manifestNames);
    return Started(operation);
}

std::shared_ptr<UpdateVersions> Versions::UpdateAsync(std::vector<std::string> manifestNames) {
    auto operation = std::make_shared<UpdateVersions>();
    operation->manifests = std::move(manifestNames);
    return Started(operation);
}

std::shared_ptr<GetDownloadSize> Versions::GetDownloadSizeAsync(std::vector<std::string> groupNames) {
    auto operation = std::make_shared<GetDownloadSize>();
    operation->groupNames = std::move(groupNames);
    return Started(operation);
}

std::shared_ptr<DownloadVersions> Versions::DownloadAsync(std::vector<DownloadInfo> groups) {
    auto operation = std::make_shared<DownloadVersions>();
    operation->groups = std::move(groups);
    return Started(operation);
}

std::shared_ptr<ClearVersions> Versions::ClearAsync() {
    return Started(std::make_shared<ClearVersions>());
}

} // namespace kx
