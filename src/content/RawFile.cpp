/*
 * Brings one content file into the download data path, keeping the copy there when its size and
 * CRC32 match the bundle record. LoadAsync hands out one shared object per name from Cache. OnLoad
 * then works out source and target, and OnUpdate goes from CheckVersion, through Loading if a
 * transfer is needed, to Finish. A file that falls out of use waits in Unused until UpdateUnused
 * drops it from Cache and unloads it.
 */
#include "src/content/RawFile.h"

#include "src/content/Crc32.h"
#include "src/content/SafeName.h"
#include "src/content/TransportPolicy.h"
#include "src/content/Versions.h"

#include <filesystem>

namespace kx {

std::shared_ptr<RawFile> RawFile::LoadAsync(const std::string& filename) {
    std::shared_ptr<RawFile> file;
    if (auto it = Cache.find(filename); it != Cache.end()) {
        file = it->second;
    } else {
        file = std::make_shared<RawFile>();
        file->name = filename;
        Cache.emplace(filename, file);
    }
    file->Load();
    return file;
}

void RawFile::UpdateUnused() {
    DrainUnused(Unused, [](const std::shared_ptr<RawFile>& file) {
        // Erased only while the entry still points at this object, so another file cached under
        // the same name stays.
        if (auto it = Cache.find(file->name); it != Cache.end() && it->second == file) Cache.erase(it);
        file->Unload();
    });
}

void RawFile::OnUnused() {
    completed.Clear();
    Unused.push_back(std::static_pointer_cast<RawFile>(shared_from_this()));
}

void RawFile::OnLoad() {
    std::vector<BundleInfoPtr> dependencies;
    if (!Versions::GetDependencies(name, info, dependencies) || !info) {
        Finish("File not found.");
        return;
    }
    // Checked before the name is turned into a path, since savePath is later created, removed and
    // written.
    if (!IsSafeRelativeName(info->name)) {
        Finish("Invalid file name \"" + info->name + "\"");
        return;
    }
    pathOrURL = Versions::GetBundlePathOrURL(info->name);
    savePath = Versions::GetDownloadDataPath(info->name);
    // A stale copy already in the download data path is fetched again from the server.
    if (pathOrURL == savePath) pathOrURL = Versions::GetDownloadURL(info->name);
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(savePath).parent_path(), ec);
    status = LoadableStatus::CheckVersion;
}

void RawFile::OnUpdate() {
    if (status == LoadableStatus::CheckVersion) {
        std::error_code ec;
        // The size goes first because it is cheap: a wrong length saves reading the whole file for
        // its CRC.
        if (std::filesystem::is_regular_file(savePath, ec) &&
            std::filesystem::file_size(savePath, ec) == info->size &&
            ComputeFileCRC32(savePath) == info->crc) {
            Finish();
            return;
        }
        // Asked only when a transfer is needed, so a matching copy is accepted whatever its URL,
        // and before the removal, so a refusal leaves the old file in place.
        if (auto refusal = TransportPolicy::Refusal(pathOrURL); !refusal.empty()) {
            Finish(refusal);
            return;
        }
        std::filesystem::remove(savePath, ec);
        request = ContentIO::Current().SendWebRequest(pathOrURL, savePath);
        status = LoadableStatus::Loading;
    } else if (status == LoadableStatus::Loading) {
        if (!request) {
            Finish("request == null");
            return;
        }
        if (!request->isDone()) return;
        Finish(request->error());
    }
}

} // namespace kx
