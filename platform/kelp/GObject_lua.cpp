/*
 * Binds GObject and GComponent to Lua, the bases that the bindings of other widget kinds build on.
 * Scripts find a child through GComponent as a plain GObject and then use one of the "as"
 * properties to reach the members of its real kind. Small lambdas stand where a C++ setter takes
 * several values or has a default argument, since a member pointer does not carry defaults.
 */
#include "platform/kelp/Controller.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/GGraph.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/KelpLua.h"
#include "platform/kelp/Transition.h"
#include "platform/kelp/Window.h"

namespace kx::kelp::lua_bindings {

namespace {
// Gets from the plain reference a getter receives back to a Ref, so that the cast can be done
// there. shared_from_this needs an object owned by a shared_ptr, which NewObject provides.
template <class T> Ref<T> As(GObject& object) {
    return Ref<GObject>(object.shared_from_this()).As<T>();
}
} // namespace

void RegisterObjects(lua_State* L) {
    // Setting one coordinate passes the other back unchanged: x = 5 on a widget at (10, 20) calls
    // SetXY(5, 20). Width and height are read-only because SetSize takes both together and raises
    // negative values to 0. SetSize, Dispose, text and SetText are virtual, so these base bindings
    // also run a derived kind's overrides: Dispose on a component disposes its children, and text
    // on a button sets its title.
    lua::ClassBuilder<GObject>(L, "GObject")
        .Static("New", [] { return NewObject<GObject>(); })
        .Property("name", &GObject::name, &GObject::SetName)
        .ReadOnly("resourceURL", &GObject::resourceURL)
        .Property("x", &GObject::x, [](GObject& o, float x) { o.SetXY(x, o.y()); })
        .Property("y", &GObject::y, [](GObject& o, float y) { o.SetXY(o.x(), y); })
        .Property("z", &GObject::z, [](GObject& o, float z) { o.SetPosition(o.x(), o.y(), z); })
        .ReadOnly("width", &GObject::width)
        .ReadOnly("height", &GObject::height)
        .Property("scaleX", &GObject::scaleX, [](GObject& o, float s) { o.SetScale(s, o.scaleY()); })
        .Property("scaleY", &GObject::scaleY, [](GObject& o, float s) { o.SetScale(o.scaleX(), s); })
        .ReadOnly("pivotX", &GObject::pivotX)
        .ReadOnly("pivotY", &GObject::pivotY)
        .Property("rotation", &GObject::rotation, &GObject::SetRotation)
        .Property("rotationY", &GObject::rotationY, &GObject::SetRotationY)
        .Property("visible", &GObject::visible, &GObject::SetVisible)
        .Property("sortingOrder", &GObject::sortingOrder, &GObject::SetSortingOrder)
        .Property("text", &GObject::text, &GObject::SetText)
        .ReadOnly("parent", &GObject::parent)
        .ReadOnly("onStage", &GObject::onStage)
        .ReadOnly("isDisposed", &GObject::isDisposed)
        .ReadOnly("asCom", &As<GComponent>)
        .ReadOnly("asButton", &As<GButton>)
        .ReadOnly("asTextField", &As<GTextField>)
        .ReadOnly("asProgress", &As<GProgressBar>)
        .ReadOnly("asLoader", &As<GLoader>)
        .ReadOnly("asGraph", &As<GGraph>)
        .ReadOnly("asWindow", &As<Window>)
        .Method("SetXY", &GObject::SetXY)
        .Method("SetPosition", &GObject::SetPosition)
        .Method("SetSize", &GObject::SetSize)
        .Method("SetScale", &GObject::SetScale)
        .Method("SetPivot",
                lua::Overloads([](GObject& o, float x, float y) { o.SetPivot(x, y); },
                               [](GObject& o, float x, float y, bool anchor) { o.SetPivot(x, y, anchor); }))
        .Method("Center", &GObject::Center)
        .Method("MakeFullScreen", &GObject::MakeFullScreen)
        .Method("RemoveFromParent", &GObject::RemoveFromParent)
        .Method("Dispose", &GObject::Dispose);

    // Indices pass through unchanged, so they start at 0 here, not at 1 as in Lua tables:
    // GetChildAt(0) is the first child, an index out of range gives null, and GetChildIndex gives
    // -1 for a widget that is not a child. The short forms of RemoveChild and RemoveChildren use
    // the C++ default and leave the removed widgets undisposed, ready to be added elsewhere.
    lua::ClassBuilder<GComponent, GObject>(L, "GComponent")
        .Static("New", [] { return NewObject<GComponent>(); })
        .ReadOnly("numChildren", &GComponent::numChildren)
        .Method("AddChild", &GComponent::AddChild)
        .Method("AddChildAt", &GComponent::AddChildAt)
        .Method("RemoveChild",
                lua::Overloads([](GComponent& c, const Ref<GObject>& child) { c.RemoveChild(child); },
                               [](GComponent& c, const Ref<GObject>& child, bool dispose) {
                                   // The flag has no effect on a widget that is not a child of
                                   // this component.
                                   c.RemoveChild(child, dispose);
                               }))
        .Method("RemoveChildren",
                lua::Overloads([](GComponent& c) { c.RemoveChildren(); },
                               [](GComponent& c, bool dispose) { c.RemoveChildren(dispose); }))
        .Method("GetChild", &GComponent::GetChild)
        .Method("GetChildAt", &GComponent::GetChildAt)
        .Method("GetChildIndex", &GComponent::GetChildIndex)
        .Method("GetController", &GComponent::GetController)
        .Method("GetTransition", &GComponent::GetTransition);
}

} // namespace kx::kelp::lua_bindings
