/*
 * Makes image loaders through one replaceable, process-wide creator and falls back to GLoader.
 */
#include "platform/kelp/UIObjectFactory.h"

#include "platform/kelp/Log.h"

namespace kx::kelp {
namespace {

// A function-local static is built on first use, so it is ready even during static initialisation
// elsewhere.
UIObjectFactory::LoaderCreator& Creator() {
    static UIObjectFactory::LoaderCreator creator;
    return creator;
}

} // namespace

void UIObjectFactory::SetLoaderExtension(LoaderCreator creator) {
    Creator() = std::move(creator);
}

bool UIObjectFactory::hasLoaderExtension() {
    return static_cast<bool>(Creator());
}

Ref<GLoader> UIObjectFactory::NewLoader() {
    std::shared_ptr<GLoader> loader;
    if (Creator()) RunGuarded("loader extension", [&] { loader = Creator()(); });
    // Covers no creator, one that failed and one that returned null.
    if (!loader) {
        if (Creator()) LogWarning("the loader extension made no loader; using GLoader");
        loader = std::make_shared<GLoader>();
    }
    GObject::Adopt(loader);
    return Ref<GLoader>(loader);
}

} // namespace kx::kelp
