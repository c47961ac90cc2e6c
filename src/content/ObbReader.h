#pragma once

#include "src/content/PackagedFileReader.h"

#include <functional>

namespace kx {

// The expansion file's entries, for paths inside it. Idle unless the packaged-file search is told
// to use the expansion file.
class ObbReader : public PackagedFileReader {
public:
    // Where the platform SDK's device service reports the expansion file; set by the SDK bridge.
    static inline std::function<std::string()> GetObbPath;

    static ObbReader& Instance();
    const std::string& ObbPath() const { return m_obbPath; }

protected:
    explicit ObbReader(std::string obbPath);
    bool Indexes(std::string_view) const override { return true; }
    std::string ToEntryName(std::string_view path) const override;

private:
    std::string m_obbPath;
};

} // namespace kx
