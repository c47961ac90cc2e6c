/*
 * Keeps the process-wide list of added packages and makes objects and textures from them.
 * AddPackage loads and reads a description, checks its id and name against the list and only then
 * registers the package; the lookups by id, name or URL search that list in order. Textures are
 * made on demand: an image asks for its atlas, both are cached in the package, and removing the
 * package disposes them through Unload.
 */
#include "platform/kelp/UIPackage.h"

#include "platform/engine/MainThread.h"
#include "platform/kelp/Log.h"
#include "platform/kelp/ObjectBuilder.h"
#include "platform/kelp/PackageReader.h"

#include <algorithm>

namespace kx::kelp {
namespace {

struct PackageRegistry {
    std::vector<std::shared_ptr<UIPackage>> packages; // in adding order
    // The default for AddPackage(path). Each package copies the function it was added with, so
    // replacing this one does not affect packages already there.
    PackageLoadFunc load;
};

PackageRegistry& Registry() {
    static PackageRegistry registry;
    return registry;
}

// The directory part of an asset path, with its trailing '/', or empty.
std::string DirectoryOf(const std::string& path) {
    // "Assets/UI/Login" gives "Assets/UI/", and "Login" gives an empty string.
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// With no load function, or one that fails before it returns, the asset stays empty, which the
// callers treat as missing.
PackageAsset LoadGuarded(const PackageLoadFunc& load, const std::string& path, PackageAssetKind kind) {
    PackageAsset asset;
    if (load) RunGuarded("package load function for '" + path + "'", [&] { asset = load(path, kind); });
    return asset;
}

} // namespace

// The package owns its items, so a strong reference back would form a cycle and neither would be
// freed.
PackageItem::PackageItem(ItemDesc desc, const std::shared_ptr<UIPackage>& owner)
    : m_desc(std::move(desc)), m_owner(owner), m_packageName(owner->name()) {}

void UIPackage::SetLoadFunc(PackageLoadFunc load) {
    Registry().load = std::move(load);
}

const PackageLoadFunc& UIPackage::loadFunc() {
    return Registry().load;
}

std::shared_ptr<UIPackage> UIPackage::AddPackage(const std::string& assetPath) {
    return AddPackage(assetPath, Registry().load);
}

std::shared_ptr<UIPackage> UIPackage::AddPackage(const std::string& assetPath, const PackageLoadFunc& load) {
    KX_ASSERT_MAIN_THREAD();
    auto& packages = Registry().packages;
    // Comes before the load function check, so adding the same path again loads nothing and works
    // without a load function.
    for (const auto& pkg : packages)
        if (pkg->assetPath() == assetPath) return pkg;
    if (!load) {
        LogWarning("AddPackage '" + assetPath + "': no load function");
        return nullptr;
    }
    std::string descPath = assetPath + kDescriptionSuffix;
    PackageAsset asset = LoadGuarded(load, descPath, PackageAssetKind::Description);
    if (!asset.text) {
        LogWarning("AddPackage '" + assetPath + "': cannot load '" + descPath + "'");
        return nullptr;
    }
    PackageReadResult read = ReadPackage(*asset.text);
    if (!read.package) {
        LogWarning("AddPackage '" + assetPath + "': '" + descPath + "' refused: " + read.error);
        return nullptr;
    }
    // The same package reached by another path: the existing one keeps its first path and load
    // function. This has to precede the name check, which would otherwise refuse it as a
    // duplicate.
    if (auto existing = GetById(read.package->id)) return existing;
    // Names must be unique because CreateObject and item URLs find packages by name.
    if (GetByName(read.package->name)) {
        LogWarning("AddPackage '" + assetPath + "': another package is already named '" + read.package->name +
                   "'");
        return nullptr;
    }
    // Moves the description out of the read result, so the checks that use its id and name have to
    // come first.
    auto pkg = std::make_shared<UIPackage>(std::move(*read.package), assetPath, load);
    pkg->MakeItems();
    packages.push_back(pkg);
    return pkg;
}

UIPackage::UIPackage(PackageDesc desc, std::string assetPath, PackageLoadFunc load)
    : m_id(std::move(desc.id)), m_name(std::move(desc.name)), m_assetPath(std::move(assetPath)),
      m_pendingItems(std::move(desc.items)), m_load(std::move(load)) {}

// Separate from the constructor because shared_from_this works only once a shared_ptr owns the
// package; until then the descriptions wait in m_pendingItems.
void UIPackage::MakeItems() {
    for (auto& item : m_pendingItems)
        m_items.push_back(std::make_shared<PackageItem>(std::move(item), shared_from_this()));
    m_pendingItems.clear();
}

bool UIPackage::RemovePackage(const std::string& idOrName) {
    KX_ASSERT_MAIN_THREAD();
    auto& packages = Registry().packages;
    auto it = std::find_if(packages.begin(), packages.end(),
                           [&](const auto& pkg) { return pkg->id() == idOrName || pkg->name() == idOrName; });
    if (it == packages.end()) {
        LogWarning("RemovePackage: no package '" + idOrName + "'");
        return false;
    }
    // This copy keeps the package alive after it is erased from the list, so Unload can still run
    // on it.
    auto pkg = *it;
    packages.erase(it);
    pkg->Unload();
    return true;
}

void UIPackage::RemoveAllPackages() {
    // The list is emptied before anything is unloaded, so a lookup made meanwhile finds no
    // half-unloaded package.
    auto packages = std::move(Registry().packages);
    Registry().packages.clear();
    for (auto& pkg : packages)
        pkg->Unload();
}

std::shared_ptr<UIPackage> UIPackage::GetById(const std::string& id) {
    for (const auto& pkg : Registry().packages)
        if (pkg->id() == id) return pkg;
    return nullptr;
}

std::shared_ptr<UIPackage> UIPackage::GetByName(const std::string& name) {
    for (const auto& pkg : Registry().packages)
        if (pkg->name() == name) return pkg;
    return nullptr;
}

// Returns a copy, so a caller may add or remove packages while going through it.
std::vector<std::shared_ptr<UIPackage>> UIPackage::GetPackages() {
    return Registry().packages;
}

Ref<GObject> UIPackage::CreateObject(const std::string& packageName, const std::string& itemName) {
    auto pkg = GetByName(packageName);
    if (!pkg) {
        LogWarning("CreateObject: no package '" + packageName + "' (item '" + itemName + "')");
        return nullptr;
    }
    return pkg->CreateObject(itemName);
}

Ref<GObject> UIPackage::CreateObjectFromURL(const std::string& url) {
    auto item = GetItemByURL(url);
    auto pkg = item ? item->owner() : nullptr;
    if (!pkg) {
        LogWarning("CreateObjectFromURL: no item at '" + url + "'");
        return nullptr;
    }
    return pkg->CreateObject(item->name());
}

std::shared_ptr<PackageItem> UIPackage::GetItemByURL(const std::string& url) {
    constexpr std::string_view prefix = "ui://";
    if (!url.starts_with(prefix)) return nullptr;
    std::string rest = url.substr(prefix.size());
    auto slash = rest.find('/');
    if (slash == std::string::npos) return nullptr;
    std::string packagePart = rest.substr(0, slash), itemPart = rest.substr(slash + 1);
    auto pkg = GetByName(packagePart);
    if (!pkg) pkg = GetById(packagePart);
    if (!pkg) return nullptr;
    auto item = pkg->GetItem(itemPart);
    return item ? item : pkg->GetItemById(itemPart);
}

std::string UIPackage::GetItemURL(const std::string& packageName, const std::string& itemName) {
    auto pkg = GetByName(packageName);
    auto item = pkg ? pkg->GetItem(itemName) : nullptr;
    return item ? item->url() : std::string();
}

// Skips atlases, so one that shares a name with an image or component cannot hide it. GetItemById
// does find them, and GetImageTexture depends on that.
std::shared_ptr<PackageItem> UIPackage::GetItem(const std::string& name) const {
    for (const auto& item : m_items)
        if (item->type() != ItemType::Atlas && item->name() == name) return item;
    return nullptr;
}

std::shared_ptr<PackageItem> UIPackage::GetItemById(const std::string& id) const {
    for (const auto& item : m_items)
        if (item->id() == id) return item;
    return nullptr;
}

Ref<GObject> UIPackage::CreateObject(const std::string& itemName) {
    KX_ASSERT_MAIN_THREAD();
    auto item = GetItem(itemName);
    if (!item || item->type() != ItemType::Component) {
        LogWarning("CreateObject: package '" + m_name + "' has no component '" + itemName + "'");
        return nullptr;
    }
    return ObjectBuilder::Build(*this, item->desc());
}

NTexturePtr UIPackage::GetImageTexture(const PackageItem& image) {
    if (image.type() != ItemType::Image) return nullptr;
    // Each image's texture is made once and then shared by all who ask for it.
    if (auto it = m_images.find(image.id()); it != m_images.end()) return it->second;
    auto atlasItem = GetItemById(image.desc().atlas);
    NTexturePtr atlas = atlasItem ? LoadAtlas(atlasItem->desc()) : nullptr;
    if (!atlas) return nullptr;
    const RectDesc& r = image.desc().rect;
    // The region may touch the atlas edge but not cross it: on an atlas 128 wide, x 78 with width
    // 50 ends at 128 and passes, while x 100 ends at 150 and is refused.
    if (r.x + r.width > atlas->width() || r.y + r.height > atlas->height()) {
        LogWarning("image '" + image.url() + "' lies outside its atlas");
        return nullptr;
    }
    auto texture = std::make_shared<NTexture>(atlas, engine::Rect(r.x, r.y, r.width, r.height));
    m_images.emplace(image.id(), texture);
    return texture;
}

// Only successful loads are cached, so after a failure the next request calls the load function
// again.
NTexturePtr UIPackage::LoadAtlas(const ItemDesc& atlas) {
    if (auto it = m_atlases.find(atlas.id); it != m_atlases.end()) return it->second;
    // Objects made from a removed package may still ask for images. An atlas loaded now would
    // enter the cache after Unload has run, and nothing here would dispose it.
    if (m_removed) return nullptr;
    // Atlas files lie beside the description: asset path "Assets/UI/Login" and file
    // "Login_atlas0.png" give "Assets/UI/Login_atlas0.png".
    std::string path = DirectoryOf(m_assetPath) + atlas.file;
    PackageAsset asset = LoadGuarded(m_load, path, PackageAssetKind::Texture);
    if (!asset.texture) {
        LogWarning("package '" + m_name + "': cannot load atlas '" + path + "'");
        return nullptr;
    }
    auto texture = std::make_shared<NTexture>(asset.texture, asset.destroyMethod);
    m_atlases.emplace(atlas.id, texture);
    return texture;
}

// Sets the flag first so that LoadAtlas refuses new loads from here on, then disposes the image
// regions before the atlases they were cut from.
void UIPackage::Unload() {
    m_removed = true;
    for (auto& [id, texture] : m_images)
        texture->Dispose();
    for (auto& [id, texture] : m_atlases)
        texture->Dispose();
    m_images.clear();
    m_atlases.clear();
}

} // namespace kx::kelp
