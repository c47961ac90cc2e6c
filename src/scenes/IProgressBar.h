#pragma once

#include <string>

namespace kx {

// What the optional scene-loading presenter shows its progress on.
class IProgressBar {
public:
    virtual ~IProgressBar() = default;
    virtual void SetMessage(const std::string& text) = 0;
    // 0 to 1.
    virtual void SetProgress(float progress) = 0;
    virtual void SetVisible(bool visible) = 0;
};

} // namespace kx
