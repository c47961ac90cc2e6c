#include "platform/kelp/GButton.h"

#include "platform/kelp/GTextField.h"

namespace kx::kelp {

void GButton::SetTitle(const std::string& title) {
    m_title = title;
    if (auto label = FindChild("title").As<GTextField>()) label->SetText(title);
}

void GButton::FireClick() {
    if (isDisposed()) return;
    auto self = shared_from_this(); // a handler may dispose the window holding this button
    onClick.Call();
}

} // namespace kx::kelp
