/*
 * Reports the version of the last manifest in Versions, or ManifestsVersion() while there is none,
 * and the download URL.
 */
#include "src/content/SkiffInfo.h"

#include "src/content/Versions.h"

namespace kx {

std::string SkiffInfo::GetVersion() {
    if (Versions::Manifests.empty()) return Versions::ManifestsVersion();
    return std::to_string(Versions::Manifests.back()->version);
}

std::string SkiffInfo::GetDownloadURL() {
    return Versions::DownloadURL;
}

} // namespace kx
