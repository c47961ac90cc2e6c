/*
 * Loads assets from the application's Resources folder by path and type, and keeps each made
 * object so that later loads return it. Every load first calls Refreshed, which rebuilds the
 * listing when the application has changed, then Target turns the path and type into a file index.
 * Load reads, decodes and creates in one go; LoadAsync leaves reading and decoding to a worker,
 * and ResourceRequest::Finalize creates the object. One static Folder holds the listing and the
 * loaded objects, whose indexes are valid only for that listing.
 */
#include "platform/engine/content/Resources.h"

#include "platform/engine/Application.h"
#include "platform/engine/Ascii.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/content/ApplicationPackage.h"
#include "platform/engine/content/AssetDecoder.h"
#include "platform/engine/content/AssetObject.h"

#include <unordered_map>

namespace kx::engine {

namespace {

constexpr std::string_view kFolder = "Resources/";

// Cuts at the last dot of the file name only: "UI/Loading.prefab" gives "UI/Loading" and
// "a.lua.txt" gives "a.lua", while "v1.2/data" stays whole because its dot is in a folder name.
std::string WithoutExtension(std::string_view path) {
    size_t slash = path.rfind('/');
    size_t dot = path.rfind('.');
    bool hasExtension = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash + 1);
    return std::string(hasExtension ? path.substr(0, dot) : path);
}

// The listing of one application's Resources folder and what was loaded from it.
struct Folder {
    std::shared_ptr<ApplicationPackage> package;
    std::vector<std::string> files;                           // entry names, sorted
    // The values are indexes into files. One name can have several, as "ui/icon" does for
    // Icon.json and Icon.png.
    std::unordered_map<std::string, std::vector<int>> byName; // lower-cased path, with and without extension
    // Keyed by index into files, so it must be cleared whenever files is replaced.
    LoadedAssets loaded;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

// With no package installed, each call opens the data directory anew. A failed open gives null,
// and the folder then counts as empty.
std::shared_ptr<ApplicationPackage> Source() {
    if (auto current = ApplicationPackage::Current()) return current;
    std::string error;
    return Application::dataPath().empty() ? nullptr
                                           : ApplicationPackage::Open(Application::dataPath(), error);
}

Folder& Refreshed() {
    Folder& folder = TheFolder();
    auto source = Source();
    // Root and kind are compared rather than pointers, because Source may return a new object for
    // the same directory on every call.
    bool same = folder.package && source && folder.package->root() == source->root() &&
                folder.package->isPackage() == source->isPackage();
    if (same) return folder;
    // The old objects go before the listing changes, or their indexes would point at other files.
    folder.loaded.Clear(true);
    folder.byName.clear();
    folder.package = source;
    folder.files = source ? source->List(kFolder) : std::vector<std::string>{};
    for (int i = 0; i < static_cast<int>(folder.files.size()); ++i) {
        std::string_view relative = std::string_view(folder.files[i]).substr(kFolder.size());
        folder.byName[ToLowerAscii(relative)].push_back(i);
        // A file without an extension is entered twice under the same key; Target stops at the
        // first fit, so the repeat changes nothing.
        folder.byName[ToLowerAscii(WithoutExtension(relative))].push_back(i);
    }
    return folder;
}

// The file a (path, type) load targets: its number in folder.files, -1 when none fits.
int Target(const Folder& folder, std::string_view path, AssetType type) {
    auto it = folder.byName.find(ToLowerAscii(path));
    if (it == folder.byName.end()) return -1;
    // The type decides between files that share a name. If several fit, the first in sorted order
    // wins.
    for (int index : it->second)
        if (CanLoadAs(AssetTypeForPath(folder.files[static_cast<size_t>(index)]), type)) return index;
    return -1;
}

// Runs on a worker for LoadAsync, so it uses only its arguments and not the shared Folder. A read
// failure is carried in the result's error instead of being logged here.
DecodedAsset ReadAndDecode(const ApplicationPackage& package, const std::string& file) {
    std::string error;
    const AssetType stored = AssetTypeForPath(file);
    auto bytes = package.Read(file, &error, ReadBound(stored, package.limits()));
    if (bytes) return DecodeAsset(file, stored, std::move(*bytes));
    DecodedAsset failed;
    failed.error = std::move(error);
    return failed;
}

// The object for file `index`, made from its decoded bytes and kept; nullptr with a reason.
Object* Create(Folder& folder, int index, AssetType type, DecodedAsset&& decoded, std::string& error) {
    Object* made = CreateAsset(std::move(decoded), error);
    return made ? folder.loaded.Keep(index, type, made) : nullptr;
}

} // namespace

Object* Resources::Load(std::string_view path, AssetType type) {
    KX_ASSERT_MAIN_THREAD();
    Folder& folder = Refreshed();
    int index = Target(folder, path, type);
    // A missing resource returns null without a log entry; only a failed read, decode or creation
    // is logged below.
    if (index < 0) return nullptr;
    if (Object* loaded = folder.loaded.Find(index, type)) return loaded;
    std::string error;
    Object* made = Create(folder, index, type,
                          ReadAndDecode(*folder.package, folder.files[static_cast<size_t>(index)]), error);
    if (!made) Debug::LogError("Resources.Load " + std::string(path) + " failed: " + error);
    return made;
}

std::shared_ptr<ResourceRequest> Resources::LoadAsync(std::string_view path, AssetType type) {
    KX_ASSERT_MAIN_THREAD();
    std::shared_ptr<ResourceRequest> request(new ResourceRequest());
    request->m_path = path;
    request->m_type = type;
    Folder& folder = Refreshed();
    request->m_package = folder.package;
    request->m_index = Target(folder, path, type);
    // An asset that is already loaded also ends here: Load returns the kept object without reading
    // the file.
    if (request->m_index < 0 || folder.loaded.Find(request->m_index, type)) {
        // Nothing to read: the answer is known now.
        request->m_asset = request->m_index < 0 ? nullptr : Load(path, type);
        request->SetProgress(1);
        request->Finish();
        return request;
    }
    auto decoded = std::make_shared<DecodedAsset>();
    request->m_decoded = decoded;
    // The work captures its own package pointer and file name, so the folder may be refreshed or
    // unloaded while it runs. The request and the work share the decoded buffer.
    ContentOperation::Start(request, [package = folder.package,
                                      file = folder.files[static_cast<size_t>(request->m_index)],
                                      decoded] { *decoded = ReadAndDecode(*package, file); });
    return request;
}

Object* ResourceRequest::asset() {
    Complete();
    // Held through a Ref, so this is null again once the asset has been destroyed.
    return m_asset.Get();
}

void ResourceRequest::Finalize() {
    SetProgress(1);
    // This has to precede any use of m_index, which has meaning only in the listing of m_package.
    Folder& folder = Refreshed();
    // Another application was installed meanwhile, or a synchronous load of the same asset
    // finished first: what Load gives now is the answer.
    if (folder.package != m_package || folder.loaded.Find(m_index, m_type)) {
        m_asset = Resources::Load(m_path, m_type);
        Finish();
        return;
    }
    std::string error;
    m_asset = Create(folder, m_index, m_type, std::move(*m_decoded), error);
    m_decoded.reset();
    if (!m_asset) {
        Debug::LogError("Resources.LoadAsync " + m_path + " failed: " + error);
        Finish(error);
        return;
    }
    Finish();
}

void Resources::UnloadAsset(Object* asset) {
    KX_ASSERT_MAIN_THREAD();
    // The cast turns an object that is not an AssetObject, such as a template, into null.
    DestroyAsset(dynamic_cast<AssetObject*>(asset));
}

std::shared_ptr<AsyncOperation> Resources::UnloadUnusedAssets() {
    KX_ASSERT_MAIN_THREAD();
    // Repeats until a pass destroys nothing, since destroying one asset can free another: a Sprite
    // holds a Ref to its texture, so the texture may become unused only after the sprite is gone.
    while (TheFolder().loaded.DestroyUnused() + LoadedAssets::DestroyUnusedLeftOvers() > 0) {
    }
    auto done = std::make_shared<AsyncOperation>();
    done->SetProgress(1);
    done->Finish();
    return done;
}

void Resources::UnloadAll() {
    KX_ASSERT_MAIN_THREAD();
    // Takes the folder without refreshing it, which could list files only to drop them. With the
    // package reset, the next load lists anew.
    Folder& folder = TheFolder();
    folder.loaded.Clear(true);
    folder.package.reset();
    folder.files.clear();
    folder.byName.clear();
}

} // namespace kx::engine
