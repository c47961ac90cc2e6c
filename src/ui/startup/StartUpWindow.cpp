/*
 * Builds and tears down the full-screen windows that the start-up screens share; a null handle
 * stands for a window that could not be made or is already closed.
 */
#include "src/ui/startup/StartUpWindow.h"

#include "platform/kelp/UIPackage.h"

namespace kx {

kelp::Ref<kelp::Window> CreateStartUpWindow(const std::string& packageName,
                                            const std::string& componentName) {
    auto pane = kelp::UIPackage::CreateObject(packageName, componentName).As<kelp::GComponent>();
    if (!pane) return nullptr;
    auto window = kelp::NewObject<kelp::Window>();
    window->SetContentPane(pane);
    window->SetPivot(0.5f, 0.5f);
    window->Center();
    window->MakeFullScreen();
    return window;
}

void CloseStartUpWindow(kelp::Ref<kelp::Window>& window) {
    // A null handle skips Dispose, so closing twice does nothing.
    if (auto* w = window.Get()) w->Dispose();
    window = nullptr;
}

} // namespace kx
