/*
 * Renders the visible widget tree as indented text or as JSON. Both outputs go through the same
 * intermediate tree: DescribeStage starts at the root's children, Describe and DescribeContent
 * call each other down the levels to fill Nodes, and WriteText or WriteJson prints the result.
 * Nodes hold copies, so the writers do not touch the widgets. Which optional fields are set
 * decides what is printed for a widget.
 */
#include "platform/kelp/UIDump.h"

#include "platform/kelp/Controller.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/GGraph.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GLoader3D.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/Window.h"

#include <fmt/format.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <optional>
#include <vector>

namespace kx::kelp {
namespace {

struct ControllerState {
    std::string name;
    int index;
    std::string page;
};

// One widget as the dump shows it; both renderings read this.
struct Node {
    std::string kind, name;
    bool visible = true;
    float width = 0, height = 0;
    std::optional<std::string> text;
    // Set as a pair: the writers test only value and then read max as well.
    std::optional<double> value, max;
    // Also a pair: loadState is read whenever url is set, even when the url is an empty string.
    std::optional<std::string> url, loadState; // loader: "loaded", "failed" or "empty"
    std::optional<std::string> target;         // graph, 3D loader: the shown scene object
    std::vector<ControllerState> controllers;
    std::vector<Node> children;
};

std::string TargetName(const engine::GameObject* object) {
    return object ? object->name() : std::string();
}

// Declared ahead because Describe and DescribeContent are mutually recursive.
void DescribeContent(const GComponent& component, Node& node);

// Fills a node from the widget's dynamic type. The type tests for the fields are independent ifs,
// so a widget that matches several of them gets the fields of each.
Node Describe(const GObject& object) {
    Node node;
    node.kind = object.kindName();
    node.name = object.name();
    node.visible = object.internalVisible();
    node.width = object.width();
    node.height = object.height();
    if (dynamic_cast<const GTextField*>(&object) || dynamic_cast<const GButton*>(&object))
        node.text = object.text();
    if (auto* bar = dynamic_cast<const GProgressBar*>(&object))
        node.value = bar->value(), node.max = bar->max();
    if (auto* loader = dynamic_cast<const GLoader*>(&object)) {
        node.url = loader->url();
        // A texture wins over the error state; "empty" means there is neither.
        node.loadState = loader->texture() ? "loaded" : loader->errorState() ? "failed" : "empty";
        // A loaded texture's size replaces the widget's own, so for loaders width and height mean
        // the picture's size once it is there.
        if (loader->texture())
            node.width = loader->texture()->width(), node.height = loader->texture()->height();
    }
    if (auto* graph = dynamic_cast<const GGraph*>(&object); graph && graph->nativeObject())
        node.target = TargetName(graph->nativeObject()->wrapTarget());
    if (auto* loader3d = dynamic_cast<const GLoader3D*>(&object); loader3d && loader3d->wrapTarget())
        node.target = TargetName(loader3d->wrapTarget());
    // Placed after the widget's own fields and before the descent: a hidden widget still shows its
    // text, value or url, but its controllers and children are skipped.
    if (!node.visible) return node;
    // Tested before GComponent so that a window is described by its content pane and not by its
    // own children. A window without a pane adds nothing.
    if (auto* window = dynamic_cast<const Window*>(&object)) {
        if (auto pane = window->contentPane().Get()) DescribeContent(*pane, node);
    } else if (auto* component = dynamic_cast<const GComponent*>(&object)) {
        DescribeContent(*component, node);
    }
    return node;
}

void DescribeContent(const GComponent& component, Node& node) {
    for (const auto& c : component.controllers())
        node.controllers.push_back({c->name(), c->selectedIndex(), c->selectedPage()});
    for (const auto& child : component.children())
        node.children.push_back(Describe(*child));
}

// Hidden top-level widgets are left out altogether, while hidden ones further down get a node
// marked as hidden.
std::vector<Node> DescribeStage() {
    std::vector<Node> nodes;
    for (const auto& child : GRoot::inst().children())
        if (child->internalVisible()) nodes.push_back(Describe(*child));
    return nodes;
}

std::string Quoted(const std::string& s) {
    return "\"" + s + "\"";
}

// Writes the node's line, then its controllers one level deeper, then its children. Depth 2
// indents by four spaces, and its controllers by six.
void WriteText(const Node& node, int depth, std::string& out) {
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    out += indent + node.kind + " " + node.name;
    // Only these two kinds print their size here; a loader prints its size further down, in place
    // of the load state. The JSON form gives the size of every node.
    if (node.kind == "window" || node.kind == "component")
        out += fmt::format(" {}x{}", node.width, node.height);
    if (node.text) out += " " + Quoted(*node.text);
    if (node.value) out += fmt::format(" {}/{}", *node.value, *node.max);
    if (node.url) {
        out += " " + Quoted(*node.url) + " ";
        out += *node.loadState == "loaded" ? fmt::format("{}x{}", node.width, node.height) : *node.loadState;
    }
    if (node.target) out += " -> " + *node.target;
    if (!node.visible) out += " (hidden)";
    out += "\n";
    for (const auto& c : node.controllers)
        out += indent + "  controller " + c.name + " = " + std::to_string(c.index) + " (" + c.page + ")\n";
    for (const auto& child : node.children)
        WriteText(child, depth + 1, out);
}

using JsonWriter = rapidjson::Writer<rapidjson::StringBuffer>;

// Passes the length explicitly, so a string with a null character inside is not cut short there.
void WriteString(JsonWriter& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

// The writer needs one value after each key and an end for each start. Fields that do not apply
// and empty lists are left out with their key, so a consumer has to expect "text", "controllers"
// or "children" to be absent.
void WriteJson(const Node& node, JsonWriter& w) {
    w.StartObject();
    WriteString(w, "kind", node.kind);
    WriteString(w, "name", node.name);
    w.Key("visible");
    w.Bool(node.visible);
    w.Key("width");
    w.Double(node.width);
    w.Key("height");
    w.Double(node.height);
    if (node.text) WriteString(w, "text", *node.text);
    if (node.value) {
        w.Key("value");
        w.Double(*node.value);
        w.Key("max");
        w.Double(*node.max);
    }
    if (node.url) {
        WriteString(w, "url", *node.url);
        WriteString(w, "load", *node.loadState);
    }
    if (node.target) WriteString(w, "target", *node.target);
    if (!node.controllers.empty()) {
        w.Key("controllers");
        w.StartArray();
        for (const auto& c : node.controllers) {
            w.StartObject();
            WriteString(w, "name", c.name);
            w.Key("selectedIndex");
            w.Int(c.index);
            WriteString(w, "selectedPage", c.page);
            w.EndObject();
        }
        w.EndArray();
    }
    if (!node.children.empty()) {
        w.Key("children");
        w.StartArray();
        for (const auto& child : node.children)
            WriteJson(child, w);
        w.EndArray();
    }
    w.EndObject();
}

} // namespace

// The root line stands at depth 0, which is why the top-level widgets start at 1.
std::string UIDump::Text() {
    const GRoot& root = GRoot::inst();
    std::string out = fmt::format("root {}x{}\n", root.width(), root.height());
    for (const auto& node : DescribeStage())
        WriteText(node, 1, out);
    return out;
}

// Unlike the lists inside a node, "objects" is written even when nothing is visible, as an empty
// array.
std::string UIDump::Json() {
    const GRoot& root = GRoot::inst();
    rapidjson::StringBuffer buffer;
    JsonWriter w(buffer);
    w.StartObject();
    w.Key("width");
    w.Double(root.width());
    w.Key("height");
    w.Double(root.height());
    w.Key("objects");
    w.StartArray();
    for (const auto& node : DescribeStage())
        WriteJson(node, w);
    w.EndArray();
    w.EndObject();
    return buffer.GetString();
}

} // namespace kx::kelp
