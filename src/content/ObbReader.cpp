/*
 * Serves one shared reader over a zip archive, whose entries are requested by paths that lead
 * through the archive's own path.
 */
#include "src/content/ObbReader.h"

#include "src/util/text/Text.h"

namespace kx {

ObbReader& ObbReader::Instance() {
    // The path is asked for once, on first use, so GetObbPath must be set before then.
    static ObbReader reader(GetObbPath ? GetObbPath() : std::string());
    return reader;
}

ObbReader::ObbReader(std::string obbPath) : m_obbPath(std::move(obbPath)) {
    Open(m_obbPath, text::ForwardSlashes(m_obbPath), "obbreader");
}

std::string ObbReader::ToEntryName(std::string_view path) const {
    auto name = text::ForwardSlashes(path);
    const auto& assetsPath = AssetsPath();
    if (assetsPath.empty() || name.find(assetsPath) == std::string::npos) return {};
    auto skip = assetsPath.size() + 1;
    // With assets path "/a/main.obb", the path "/a/main.obb/lua/x.lua" gives "lua/x.lua"; the
    // extra one skips the slash.
    return skip < name.size() ? name.substr(skip) : std::string();
}

} // namespace kx
