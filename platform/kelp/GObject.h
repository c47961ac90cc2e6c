#pragma once
// Base of every widget. Widgets are made with NewObject<T>() (or by a package) and owned by the
// toolkit: a component owns its children, the toolkit holds the others until Dispose. Code keeps
// Ref<T> handles, which read as null once the widget is disposed. Main thread only.
#include "platform/kelp/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace kx::kelp {

class GComponent;
class Controller;

class GObject : public std::enable_shared_from_this<GObject> {
public:
    GObject();
    virtual ~GObject();
    GObject(const GObject&) = delete;
    GObject& operator=(const GObject&) = delete;

    // Short kind name used by the dump ("text", "button", ...).
    virtual const char* kindName() const { return "object"; }

    const std::string& name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }
    // "ui://package/item" of the package item this object was made from, or empty.
    const std::string& resourceURL() const { return m_resourceURL; }
    void SetResourceURL(std::string url) { m_resourceURL = std::move(url); }

    float x() const { return m_x; }
    float y() const { return m_y; }
    float z() const { return m_z; }
    void SetXY(float x, float y) { m_x = x, m_y = y; }
    void SetPosition(float x, float y, float z) { m_x = x, m_y = y, m_z = z; }

    float width() const { return m_width; }
    float height() const { return m_height; }
    virtual void SetSize(float width, float height);

    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    void SetScale(float sx, float sy) { m_scaleX = sx, m_scaleY = sy; }

    // Pivot in fractions of the size. As an anchor, the position names where the pivot is;
    // otherwise it names the top-left corner.
    float pivotX() const { return m_pivotX; }
    float pivotY() const { return m_pivotY; }
    bool pivotAsAnchor() const { return m_pivotAsAnchor; }
    void SetPivot(float px, float py, bool asAnchor = false);

    float rotation() const { return m_rotation; }
    void SetRotation(float degrees) { m_rotation = degrees; }
    float rotationY() const { return m_rotationY; }
    void SetRotationY(float degrees) { m_rotationY = degrees; }

    bool visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    // Own flag and, for a child tied to a controller page, whether that page is selected.
    bool internalVisible() const;
    // Whether it and all its ancestors are visible and the root is at the top of the chain.
    bool visibleOnStage() const;

    // Children with a higher order are drawn above; 0 keeps the adding order.
    int sortingOrder() const { return m_sortingOrder; }
    void SetSortingOrder(int order);

    Ref<GComponent> parent() const;
    bool onStage() const;
    void RemoveFromParent();

    // Moves it to the middle of its parent (or of the root when it has none).
    void Center();
    // Sizes it to the root.
    void MakeFullScreen();

    virtual std::string text() const { return {}; }
    virtual void SetText(const std::string&) {}

    // Shows the child only while `controller` (of its component) is on one of `pages`.
    void SetGear(const Ref<Controller>& controller, std::vector<int> pages);

    bool isDisposed() const { return m_disposed; }
    // Removes it from its parent, disposes its content and kills its tweens; Refs then read null.
    virtual void Dispose();

    // Hands an object to the toolkit, which keeps it until Dispose.
    static void Adopt(const std::shared_ptr<GObject>& object);
    static std::size_t liveCount();
    // Disposes every widget the toolkit holds (shutdown).
    static void DisposeAll();

private:
    friend class GComponent;

    std::string m_name;
    std::string m_resourceURL;
    float m_x = 0, m_y = 0, m_z = 0;
    float m_width = 0, m_height = 0;
    float m_scaleX = 1, m_scaleY = 1;
    float m_pivotX = 0, m_pivotY = 0;
    bool m_pivotAsAnchor = false;
    float m_rotation = 0, m_rotationY = 0;
    bool m_visible = true;
    int m_sortingOrder = 0;
    std::weak_ptr<GComponent> m_parent;
    std::weak_ptr<Controller> m_gearController;
    std::vector<int> m_gearPages;
    bool m_disposed = false;
};

// A new widget of type T held by the toolkit until it is disposed.
template <class T, class... Args> Ref<T> NewObject(Args&&... args) {
    auto object = std::make_shared<T>(std::forward<Args>(args)...);
    GObject::Adopt(object);
    return Ref<T>(object);
}

} // namespace kx::kelp
