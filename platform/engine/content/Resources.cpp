#include "platform/engine/content/Resources.h"

#include "platform/engine/Application.h"
#include "platform/engine/Debug.h"
#include "platform/engine/MainThread.h"
#include "platform/engine/content/ApplicationPackage.h"
#include "platform/engine/content/AssetDecoder.h"
#include "platform/engine/content/AssetObject.h"

#include <algorithm>
#include <cctype>
#include <unordered_map>

namespace kx::engine {

namespace {

constexpr std::string_view kFolder = "Resources/";

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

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
    std::unordered_map<std::string, std::vector<int>> byName; // lower-cased path, with and without extension
    LoadedAssets loaded;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

std::shared_ptr<ApplicationPackage> Source() {
    if (auto current = ApplicationPackage::Current()) return current;
    std::string error;
    return Application::dataPath().empty() ? nullptr
                                           : ApplicationPackage::Open(Application::dataPath(), error);
}

Folder& Refreshed() {
    Folder& folder = TheFolder();
    auto source = Source();
    bool same = folder.package && source && folder.package->root() == source->root() &&
                folder.package->isPackage() == source->isPackage();
    if (same) return folder;
    folder.loaded.Clear(true);
    folder.byName.clear();
    folder.package = source;
    folder.files = source ? source->List(kFolder) : std::vector<std::string>{};
    for (int i = 0; i < static_cast<int>(folder.files.size()); ++i) {
        std::string_view relative = std::string_view(folder.files[i]).substr(kFolder.size());
        folder.byName[Lower(relative)].push_back(i);
        folder.byName[Lower(WithoutExtension(relative))].push_back(i);
    }
    return folder;
}

} // namespace

Object* Resources::Load(std::string_view path, AssetType type) {
    KX_ASSERT_MAIN_THREAD();
    Folder& folder = Refreshed();
    auto it = folder.byName.find(Lower(path));
    if (it == folder.byName.end()) return nullptr;
    for (int index : it->second) {
        const std::string& file = folder.files[static_cast<size_t>(index)];
        AssetType stored = AssetTypeForPath(file);
        if (!CanLoadAs(stored, type)) continue;
        if (Object* loaded = folder.loaded.Find(index, type)) return loaded;
        std::string error;
        auto bytes = folder.package->Read(file, &error);
        Object* made = bytes ? CreateAsset(DecodeAsset(file, stored, std::move(*bytes)), error) : nullptr;
        if (!made) {
            Debug::LogError("Resources.Load " + std::string(path) + " failed: " + error);
            return nullptr;
        }
        return folder.loaded.Keep(index, type, made);
    }
    return nullptr;
}

void Resources::UnloadAsset(Object* asset) {
    KX_ASSERT_MAIN_THREAD();
    DestroyAsset(dynamic_cast<AssetObject*>(asset));
}

void Resources::UnloadAll() {
    KX_ASSERT_MAIN_THREAD();
    Folder& folder = TheFolder();
    folder.loaded.Clear(true);
    folder.package.reset();
    folder.files.clear();
    folder.byName.clear();
}

} // namespace kx::engine
