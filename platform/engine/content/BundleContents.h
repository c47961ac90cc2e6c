#pragma once
// An opened bundle file: its archive and checked index, with asset lookup by name. Immutable
// once opened, so workers read assets from it while the main thread uses the bundle.
#include "platform/engine/content/BundleIndex.h"
#include "platform/engine/content/ZipReader.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

namespace kx::engine {

class BundleContents {
public:
    // `path` is a file or a "jar:file://PKG!/entry" URL (see JarUrl.h). nullptr with a reason when
    // the file is not a bundle of this format or is damaged.
    static std::shared_ptr<const BundleContents> Open(const std::string& path, std::string& error);
    static std::shared_ptr<const BundleContents> OpenMemory(std::string bytes, std::string& error);

    const std::string& path() const { return m_path; }
    const BundleIndex& index() const { return m_index; }
    const ZipReader& zip() const { return *m_zip; }
    // Position in index().assets of the asset with that name: its full path, its file name or
    // its file name without extension, compared case-insensitively; -1 when none.
    int Find(std::string_view name) const;

private:
    static std::shared_ptr<const BundleContents> FromZip(std::unique_ptr<ZipReader> zip, std::string path,
                                                         std::string& error);

    std::string m_path;
    std::unique_ptr<ZipReader> m_zip;
    BundleIndex m_index;
    std::unordered_map<std::string, int> m_byName; // lower-cased names
};

// "Assets/UI/Main.lua.txt" -> "Main.lua".
std::string AssetNameFromPath(std::string_view path);

} // namespace kx::engine
