#pragma once
// The top of the widget tree: the stage's size in UI units, holding the shown windows and any
// other top-level widget.
#include "platform/kelp/GComponent.h"

namespace kx::kelp {

class Window;

class GRoot : public GComponent {
public:
    // The root, sized to the screen under the current content scale.
    static GRoot& inst();

    const char* kindName() const override { return "root"; }

    // Same as UIContentScaler::SetDesignResolution.
    void SetContentScaleFactor(int designWidth, int designHeight);

    void ShowWindow(const Ref<Window>& window);
    void HideWindow(const Ref<Window>& window);

    // The root stays; this only disposes what it holds.
    void Dispose() override;

    void UpdateSize();
};

} // namespace kx::kelp
