/*
 * Maps content paths to entry names in the application package, which the constructor opens once,
 * on the first Instance call.
 */
#include "src/content/ApkReader.h"

#include "src/util/text/Text.h"

#include "platform/engine/Application.h"

namespace kx {

ApkReader& ApkReader::Instance() {
    static ApkReader reader;
    return reader;
}

ApkReader::ApkReader() : m_streamingAssetsPath(engine::Application::streamingAssetsPath()) {
    auto dataPath = engine::Application::dataPath();
    Open(dataPath, dataPath + "/assets", "apkreader");
}

bool ApkReader::Indexes(std::string_view entryName) const {
    return entryName.find("assets/") != std::string_view::npos;
}

// A path outside the streaming-assets directory is taken as relative: "Bundles/a" becomes
// "assets/Bundles/a". Otherwise the name starts at the first "/assets", without its slash.
std::string ApkReader::ToEntryName(std::string_view path) const {
    auto name = text::ForwardSlashes(path);
    if (name.find(m_streamingAssetsPath) == std::string::npos) return "assets/" + name;
    auto at = name.find("/assets");
    return at == std::string::npos ? name : name.substr(at + 1);
}

} // namespace kx
