#pragma once
// Turns a component item of a package into live widgets.
#include "platform/kelp/PackageDesc.h"
#include "platform/kelp/Ref.h"

namespace kx::kelp {

class GObject;
class UIPackage;

class ObjectBuilder {
public:
    // A child that cannot be built (a nested component of a package that is not added, nesting
    // too deep) is left out with a warning; the rest of the object is built.
    static Ref<GObject> Build(UIPackage& package, const ItemDesc& component);
};

} // namespace kx::kelp
