/*
 * Keeps one shared object per asset path in the static Cache and those waiting to be unloaded in
 * the static Unused. The Loadable hooks carry each object from path lookup through polling its
 * request to telling the listeners of completed.
 */
#pragma once

#include "src/content/ContentIO.h"
#include "src/content/Loadable.h"
#include "src/content/Manifest.h"
#include "src/content/Multicast.h"

#include <memory>
#include <string>
#include <vector>

namespace kx {

// A content file fetched as-is into the download data path; `name` is its asset path.
class RawFile : public Loadable {
public:
    static inline StringMap<std::shared_ptr<RawFile>> Cache;
    static inline std::vector<std::shared_ptr<RawFile>> Unused;

    Multicast<RawFile&> completed;
    BundleInfoPtr info;
    std::string name;
    // Null until a transfer starts, and still null after a load that found a matching copy on
    // disk.
    std::shared_ptr<ContentRequest> request;
    std::string savePath;

    static std::shared_ptr<RawFile> LoadAsync(const std::string& filename);
    static void UpdateUnused();

protected:
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnload() override { request.reset(); }
    void OnComplete() override { completed.InvokeOnce(*this); }
    void OnUnused() override;
};

} // namespace kx
