#pragma once

#include "src/content/Bundle.h"

namespace kx {

// The bundle of one asset together with the bundles it depends on; `pathOrURL` is the asset path.
class Dependencies : public Loadable {
public:
    // The asset's own bundle first, then its dependencies.
    std::vector<std::shared_ptr<Bundle>> bundles;
    std::shared_ptr<Bundle> bundle;

    void LoadImmediate() override;

protected:
    void OnLoad() override;
    void OnUpdate() override;
    void OnUnload() override;
};

} // namespace kx
