/*
 * Turns a package's component description into a tree of widgets. Build makes the root and Fill
 * adds its controllers, transitions and children; a child with a source component is filled by the
 * same routine, one level deeper. A child whose source can't be used is disposed and skipped,
 * while its siblings are still built. Nesting depth and the total number of children are both
 * bounded, so a component that contains itself comes to an end.
 */
#include "platform/kelp/ObjectBuilder.h"

#include "platform/kelp/Controller.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/GGraph.h"
#include "platform/kelp/GLoader3D.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/Log.h"
#include "platform/kelp/Transition.h"
#include "platform/kelp/UIObjectFactory.h"
#include "platform/kelp/UIPackage.h"

namespace kx::kelp {
namespace {

// Nested components multiply; this bounds what one package object may expand to.
constexpr int kMaxObjectsPerBuild = 20000;

// One Builder serves a whole Build, so its count spans all nested components.
class Builder {
public:
    // Fills `component` with the controllers, transitions and children of `item`.
    void Fill(GComponent& component, UIPackage& package, const ItemDesc& item, int depth) {
        component.SetSize(item.width, item.height);
        component.SetResourceURL("ui://" + package.name() + "/" + item.name);
        // Controllers come before children because a child's gear looks its controller up on this
        // component.
        for (const auto& c : item.controllers)
            component.AddController(c.name, c.pages, c.selected);
        for (const auto& t : item.transitions)
            component.AddTransition(t.name, t.duration);
        for (const auto& child : item.children) {
            // A child counts even if it is discarded later. At the limit each enclosing Fill also
            // stops at its next child, and only the first to pass it logs: count 20001 warns,
            // 20002 returns silently. What was made so far stays in the tree.
            if (++m_made > kMaxObjectsPerBuild) {
                if (m_made == kMaxObjectsPerBuild + 1)
                    LogWarning("ui://" + package.name() + "/" + item.name + ": more than " +
                               std::to_string(kMaxObjectsPerBuild) + " objects; the rest is left out");
                return;
            }
            Ref<GObject> object = MakeChild(package, item, child, depth);
            // Null means the child was left out; the siblings after it go on.
            if (!object) continue;
            Apply(*object, child);
            component.AddChild(object);
            if (child.gear)
                object->SetGear(component.GetController(child.gear->controller), child.gear->pages);
            // Loaders start loading once they sit in their component.
            if (auto loader = object.As<GLoader>(); loader && !child.url.empty()) loader->SetURL(child.url);
        }
    }

private:
    // Makes the widget for the child's type and fills it from its source where the type has one.
    // Common properties are left to Apply, and a loader's URL to Fill.
    Ref<GObject> MakeChild(UIPackage& package, const ItemDesc& owner, const ChildDesc& child, int depth) {
        switch (child.type) {
        case ChildType::Text: {
            auto text = NewObject<GTextField>();
            text->SetText(child.text);
            text->SetFormat(child.format);
            return text;
        }
        case ChildType::Button: {
            auto button = NewObject<GButton>();
            // Fill may be partly configured by then, so the failed widget is disposed, not just
            // dropped.
            if (!FillFromSource(*button, package, owner, child, depth)) return Discard(button);
            button->SetTitle(child.text);
            button->SetTitleFormat(child.format);
            return button;
        }
        case ChildType::ProgressBar: {
            auto bar = NewObject<GProgressBar>();
            if (!FillFromSource(*bar, package, owner, child, depth)) return Discard(bar);
            bar->SetMax(child.max);
            bar->SetValue(child.value);
            return bar;
        }
        case ChildType::Loader:
            return UIObjectFactory::NewLoader();
        case ChildType::Graph:
            return NewObject<GGraph>();
        case ChildType::Loader3D:
            return NewObject<GLoader3D>();
        case ChildType::Component: {
            auto component = NewObject<GComponent>();
            if (!FillFromSource(*component, package, owner, child, depth)) return Discard(component);
            return component;
        }
        }
        // Reached only when the type holds a value outside the cases above.
        return nullptr;
    }

    bool FillFromSource(GComponent& target, UIPackage& package, const ItemDesc& owner, const ChildDesc& child,
                        int depth) {
        // No source is not an error: the widget stays, without content from a package.
        if (child.src.empty()) return true;
        std::string where = "ui://" + package.name() + "/" + owner.name + " child '" + child.name + "'";
        // An empty package name means the package being built from; otherwise the package is
        // looked up by name.
        std::shared_ptr<UIPackage> sourcePackage =
            child.srcPackage.empty() ? package.shared_from_this() : UIPackage::GetByName(child.srcPackage);
        std::shared_ptr<PackageItem> source = sourcePackage ? sourcePackage->GetItem(child.src) : nullptr;
        if (!source || source->type() != ItemType::Component) {
            LogWarning(where + ": component '" + child.src + "' of package '" +
                       (child.srcPackage.empty() ? package.name() : child.srcPackage) +
                       "' is not loaded; left out");
            return false;
        }
        // The root is filled at depth 0, so a source is accepted down to depth kMaxNestingDepth.
        // This also cuts off components that include each other.
        if (depth + 1 > kMaxNestingDepth) {
            LogWarning(where + ": components nest deeper than " + std::to_string(kMaxNestingDepth) +
                       "; left out");
            return false;
        }
        // The source's own package is passed on, so that its children resolve their sources there
        // and not in the package of the outer component.
        Fill(target, *sourcePackage, source->desc(), depth + 1);
        return true;
    }

    static Ref<GObject> Discard(const Ref<GObject>& object) {
        if (auto o = object.Lock()) o->Dispose();
        return nullptr;
    }

    int m_made = 0;

    // Runs after the source has set its size, so the child's own values win: a 200 by 50 source
    // with child width 120 and height 0 becomes 120 by 50.
    static void Apply(GObject& object, const ChildDesc& child) {
        object.SetName(child.name);
        object.SetPosition(child.x, child.y, child.z);
        // A size of 0 keeps what the child got from its source component.
        object.SetSize(child.width > 0 ? child.width : object.width(),
                       child.height > 0 ? child.height : object.height());
        object.SetScale(child.scaleX, child.scaleY);
        object.SetPivot(child.pivotX, child.pivotY, child.pivotAsAnchor);
        object.SetVisible(child.visible);
        object.SetRotationY(child.rotationY);
        object.SetSortingOrder(child.sortingOrder);
    }
};

} // namespace

Ref<GObject> ObjectBuilder::Build(UIPackage& package, const ItemDesc& component) {
    auto object = NewObject<GComponent>();
    object->SetName(component.name);
    // A fresh Builder starts the object count at zero for each build; the root itself isn't
    // counted.
    Builder().Fill(*object, package, component, 0);
    return object;
}

} // namespace kx::kelp
