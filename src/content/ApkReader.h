#pragma once

#include "src/content/PackagedFileReader.h"

namespace kx {

// The application package's "assets/" entries, for paths inside the streaming-assets directory.
class ApkReader : public PackagedFileReader {
public:
    static ApkReader& Instance();

protected:
    ApkReader();
    bool Indexes(std::string_view entryName) const override;
    std::string ToEntryName(std::string_view path) const override;

private:
    std::string m_streamingAssetsPath;
};

} // namespace kx
