#pragma once
// Published packages: components, images and atlases made in the UI editor. A package is added
// from an asset path through a load function (the content loader's), which serves the
// description "<assetPath>_kelp.json" and the atlas textures beside it. Main thread only.
#include "platform/kelp/NTexture.h"
#include "platform/kelp/PackageDesc.h"
#include "platform/kelp/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kx::kelp {

class GObject;
class UIPackage;

enum class PackageAssetKind { Description, Texture };

struct PackageAsset {
    std::optional<std::string> text; // a description
    NativeTexturePtr texture;        // a texture
    DestroyMethod destroyMethod = DestroyMethod::Unload;
};

// Loads one asset by full asset path ("Assets/.../Login_kelp.json", ".../Login_atlas0.png");
// nothing set in the result means it is missing.
using PackageLoadFunc = std::function<PackageAsset(const std::string& path, PackageAssetKind kind)>;

inline constexpr const char* kDescriptionSuffix = "_kelp.json";

class PackageItem {
public:
    PackageItem(ItemDesc desc, const std::shared_ptr<UIPackage>& owner);

    ItemType type() const { return m_desc.type; }
    const std::string& id() const { return m_desc.id; }
    const std::string& name() const { return m_desc.name; }
    const ItemDesc& desc() const { return m_desc; }
    // Null once the package is gone; its name stays readable.
    std::shared_ptr<UIPackage> owner() const { return m_owner.lock(); }
    const std::string& packageName() const { return m_packageName; }
    // "ui://package/item".
    std::string url() const { return "ui://" + m_packageName + "/" + m_desc.name; }

private:
    ItemDesc m_desc;
    std::weak_ptr<UIPackage> m_owner;
    std::string m_packageName;
};

class UIPackage : public std::enable_shared_from_this<UIPackage> {
public:
    // The load function AddPackage(path) and external images use.
    static void SetLoadFunc(PackageLoadFunc load);
    static const PackageLoadFunc& loadFunc();

    // The package at `assetPath`; an already added one (same path or id) is returned as it is.
    // A missing or refused description gives null and a warning.
    static std::shared_ptr<UIPackage> AddPackage(const std::string& assetPath);
    static std::shared_ptr<UIPackage> AddPackage(const std::string& assetPath, const PackageLoadFunc& load);
    // By id or name; false (with a warning) when no such package is added. Objects made from it
    // keep working; its atlas textures are disposed.
    static bool RemovePackage(const std::string& idOrName);
    static void RemoveAllPackages();

    static std::shared_ptr<UIPackage> GetById(const std::string& id);
    static std::shared_ptr<UIPackage> GetByName(const std::string& name);
    static std::vector<std::shared_ptr<UIPackage>> GetPackages();

    // A new object of a component; null with a warning for an unknown package or item.
    static Ref<GObject> CreateObject(const std::string& packageName, const std::string& itemName);
    static Ref<GObject> CreateObjectFromURL(const std::string& url);
    // "ui://<package name or id>/<item name or id>"; null for anything else.
    static std::shared_ptr<PackageItem> GetItemByURL(const std::string& url);
    // "ui://package/item" when both exist, else empty.
    static std::string GetItemURL(const std::string& packageName, const std::string& itemName);

    const std::string& id() const { return m_id; }
    const std::string& name() const { return m_name; }
    const std::string& assetPath() const { return m_assetPath; }
    const std::vector<std::shared_ptr<PackageItem>>& items() const { return m_items; }
    std::shared_ptr<PackageItem> GetItem(const std::string& name) const;
    std::shared_ptr<PackageItem> GetItemById(const std::string& id) const;
    bool removed() const { return m_removed; }

    Ref<GObject> CreateObject(const std::string& itemName);
    // The texture of an image item (its region of the atlas), loading the atlas on first use;
    // null with a warning when the atlas cannot be loaded or the region lies outside it.
    NTexturePtr GetImageTexture(const PackageItem& image);

    // Use AddPackage.
    UIPackage(PackageDesc desc, std::string assetPath, PackageLoadFunc load);

private:
    void MakeItems();
    NTexturePtr LoadAtlas(const ItemDesc& atlas);
    void Unload();

    std::string m_id, m_name, m_assetPath;
    std::vector<ItemDesc> m_pendingItems; // moved into m_items once shared
    std::vector<std::shared_ptr<PackageItem>> m_items;
    PackageLoadFunc m_load;
    std::map<std::string, NTexturePtr> m_atlases; // by atlas id
    std::map<std::string, NTexturePtr> m_images;  // by image id
    bool m_removed = false;
};

} // namespace kx::kelp
