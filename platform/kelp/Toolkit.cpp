/*
 * Ties the toolkit to the engine's frame loop and takes it down again. Install adds one hook that
 * calls Update in the AfterUpdate stage; calling it again does nothing while that hook lives.
 */
#include "platform/kelp/Toolkit.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/kelp/FontManager.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/GTween.h"
#include "platform/kelp/Timers.h"
#include "platform/kelp/UIConfig.h"
#include "platform/kelp/UIContentScaler.h"
#include "platform/kelp/UIObjectFactory.h"
#include "platform/kelp/UIPackage.h"

#include <memory>

namespace kx::kelp {
namespace {

// Lives as long as the installed hook: Engine::Reset drops the hook, and with it this token.
std::weak_ptr<int> g_installed;

} // namespace

void Toolkit::Install() {
    if (!g_installed.expired()) return;
    auto token = std::make_shared<int>();
    g_installed = token;
    engine::Engine::Instance().AddFrameHook(engine::FrameStage::AfterUpdate, [token] {
        Update(engine::Time::deltaTime(), engine::Time::unscaledDeltaTime());
    });
}

void Toolkit::Update(double deltaTime, double unscaledDeltaTime) {
    GRoot::inst().UpdateSize();
    // Timers get unscaled time only, while tweens are handed both times.
    Timers::inst().Update(unscaledDeltaTime);
    TweenManager::Update(deltaTime, unscaledDeltaTime);
}

void Toolkit::Shutdown() {
    // Objects are disposed before the timers are cleared, so a timer added during disposal is
    // dropped as well.
    GRoot::inst().Dispose();
    GObject::DisposeAll();
    Timers::inst().Clear();
    GTween::Clean();
    UIPackage::RemoveAllPackages();
    UIPackage::SetLoadFunc(nullptr);
    UIObjectFactory::SetLoaderExtension(nullptr);
    FontManager::Clear();
    UIConfig::Reset();
    UIContentScaler::Reset();
}

} // namespace kx::kelp
