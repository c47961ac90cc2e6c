#pragma once
// Makes the widgets packages are built from; the loader class can be replaced application-wide.
#include "platform/kelp/GLoader.h"
#include "platform/kelp/Ref.h"

#include <concepts>
#include <functional>
#include <memory>

namespace kx::kelp {

class UIObjectFactory {
public:
    using LoaderCreator = std::function<std::shared_ptr<GLoader>()>;

    // Every image loader made from now on comes from `creator` (null restores GLoader).
    static void SetLoaderExtension(LoaderCreator creator);
    template <class T>
    requires std::derived_from<T, GLoader>
    static void SetLoaderExtension() {
        SetLoaderExtension([] { return std::make_shared<T>(); });
    }
    static bool hasLoaderExtension();

    // A new loader of the installed class, held by the toolkit.
    static Ref<GLoader> NewLoader();
};

} // namespace kx::kelp
