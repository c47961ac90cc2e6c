/*
 * Turns the JSON text of a package into a PackageDesc, or into a text saying why it was refused.
 * The text is parsed into a document tree first; ReadRoot then walks down it through items,
 * children, controllers and gears, checking values as it copies them out. Links between items may
 * point forwards in the list, so CheckReferences resolves them once the list is complete. A failed
 * check throws Refused, which unwinds to ReadPackage, so no half-filled package reaches the
 * caller. Members that the readers do not look up are ignored.
 */
#include "platform/kelp/PackageReader.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

namespace kx::kelp {
namespace {

using Value = rapidjson::Value;

// Thrown inside the reader only; ReadPackage turns it into the refusal text.
struct Refused : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Being noreturn lets callers use a pointer or iterator right after the check that refuses its bad
// case.
[[noreturn]] void Refuse(const std::string& where, const std::string& what) {
    throw Refused(where + ": " + what);
}

// Null means the key is absent; a JSON null comes back as a value and then fails the caller's type
// check. The lookup needs obj to be an object, so Object has to be called on it first.
const Value* Member(const Value& obj, const char* key) {
    auto it = obj.FindMember(key);
    return it == obj.MemberEnd() ? nullptr : &it->value;
}

// The fallback is for an absent member only. A present empty string is returned as it is, so
// callers that need some text test for empty themselves.
std::string String(const Value& obj, const char* key, const std::string& where, bool required,
                   const std::string& fallback = {}) {
    const Value* v = Member(obj, key);
    if (!v) {
        if (required) Refuse(where, std::string("missing \"") + key + "\"");
        return fallback;
    }
    if (!v->IsString()) Refuse(where, std::string("\"") + key + "\" must be a string");
    return std::string(v->GetString(), v->GetStringLength());
}

float Number(const Value& obj, const char* key, const std::string& where, float fallback) {
    const Value* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->IsNumber()) Refuse(where, std::string("\"") + key + "\" must be a number");
    auto f = static_cast<float>(v->GetDouble());
    // Checked after narrowing: 1e39 is a finite double but too large for a float.
    if (!std::isfinite(f)) Refuse(where, std::string("\"") + key + "\" is out of range");
    return f;
}

float NonNegative(const Value& obj, const char* key, const std::string& where, float fallback) {
    float f = Number(obj, key, where, fallback);
    if (f < 0) Refuse(where, std::string("\"") + key + "\" must not be negative");
    return f;
}

int Integer(const Value& obj, const char* key, const std::string& where, int fallback) {
    const Value* v = Member(obj, key);
    if (!v) return fallback;
    // IsInt accepts 2 but not 2.0 or 3000000000, so nothing is rounded or cut to fit.
    if (!v->IsInt()) Refuse(where, std::string("\"") + key + "\" must be an integer");
    return v->GetInt();
}

bool Bool(const Value& obj, const char* key, const std::string& where, bool fallback) {
    const Value* v = Member(obj, key);
    if (!v) return fallback;
    if (!v->IsBool()) Refuse(where, std::string("\"") + key + "\" must be true or false");
    return v->GetBool();
}

const Value& Object(const Value& v, const std::string& where) {
    if (!v.IsObject()) Refuse(where, "must be an object");
    return v;
}

// An optional array member; an absent one reads as empty.
const Value::ConstArray Array(const Value& obj, const char* key, const std::string& where) {
    // Static because the returned array is a view into its Value, which must outlive this call.
    static const Value empty(rapidjson::kArrayType);
    const Value* v = Member(obj, key);
    if (!v) return empty.GetArray();
    if (!v->IsArray()) Refuse(where, std::string("\"") + key + "\" must be an array");
    return v->GetArray();
}

// Builds the path that opens a refusal text; nested calls give, for example,
// package.items[2].children[0].
std::string At(const std::string& where, const char* key, rapidjson::SizeType i) {
    return where + "." + key + "[" + std::to_string(i) + "]";
}

template <class Map>
void Unique(Map& seen, const std::string& key, const std::string& where, const char* what) {
    if (!seen.insert(key).second) Refuse(where, std::string("duplicate ") + what + " \"" + key + "\"");
}

ChildType ChildTypeOf(const std::string& s, const std::string& where) {
    static const std::map<std::string, ChildType> types = {
        {"text", ChildType::Text},
        {"button", ChildType::Button},
        {"progress", ChildType::ProgressBar},
        {"loader", ChildType::Loader},
        {"graph", ChildType::Graph},
        {"loader3d", ChildType::Loader3D},
        {"component", ChildType::Component},
    };
    auto it = types.find(s);
    if (it == types.end()) Refuse(where, "unknown child type \"" + s + "\"");
    return it->second;
}

ControllerDesc ReadController(const Value& v, const std::string& where) {
    Object(v, where);
    ControllerDesc c;
    c.name = String(v, "name", where, true);
    if (c.name.empty()) Refuse(where, "empty controller name");
    auto pages = Array(v, "pages", where);
    for (rapidjson::SizeType i = 0; i < pages.Size(); ++i) {
        if (!pages[i].IsString()) Refuse(At(where, "pages", i), "must be a string");
        c.pages.emplace_back(pages[i].GetString(), pages[i].GetStringLength());
    }
    if (c.pages.empty()) Refuse(where, "a controller needs at least one page");
    // Read after the pages because it is an index into them: two pages allow 0 and 1. As an empty
    // page list is refused above, the default of 0 is valid too.
    c.selected = Integer(v, "selected", where, 0);
    if (c.selected < 0 || c.selected >= static_cast<int>(c.pages.size()))
        Refuse(where, "\"selected\" is no page");
    return c;
}

TransitionDesc ReadTransition(const Value& v, const std::string& where) {
    Object(v, where);
    TransitionDesc t;
    t.name = String(v, "name", where, true);
    if (t.name.empty()) Refuse(where, "empty transition name");
    t.duration = NonNegative(v, "duration", where, 0);
    return t;
}

// Needs the component's finished controller list, since page numbers are checked against the named
// controller: with three pages, 0 to 2 pass and 3 is refused. A missing or empty page list is
// accepted and leaves pages empty.
GearDesc ReadGear(const Value& v, const std::string& where, const std::vector<ControllerDesc>& controllers) {
    Object(v, where);
    GearDesc g;
    g.controller = String(v, "controller", where, true);
    const ControllerDesc* c = nullptr;
    for (const auto& candidate : controllers)
        if (candidate.name == g.controller) c = &candidate;
    if (!c) Refuse(where, "no controller \"" + g.controller + "\" in this component");
    auto pages = Array(v, "pages", where);
    for (rapidjson::SizeType i = 0; i < pages.Size(); ++i) {
        if (!pages[i].IsInt() || pages[i].GetInt() < 0 ||
            pages[i].GetInt() >= static_cast<int>(c->pages.size()))
            Refuse(At(where, "pages", i), "is no page of \"" + g.controller + "\"");
        g.pages.push_back(pages[i].GetInt());
    }
    return g;
}

// Values are checked whatever the child type, so a "max" of 0 refuses a text child too. The
// fallbacks repeat the defaults of ChildDesc; change both together.
ChildDesc ReadChild(const Value& v, const std::string& where,
                    const std::vector<ControllerDesc>& controllers) {
    Object(v, where);
    ChildDesc c;
    c.type = ChildTypeOf(String(v, "type", where, true), where);
    c.name = String(v, "name", where, false);
    c.x = Number(v, "x", where, 0);
    c.y = Number(v, "y", where, 0);
    c.z = Number(v, "z", where, 0);
    c.width = NonNegative(v, "width", where, 0);
    c.height = NonNegative(v, "height", where, 0);
    c.scaleX = Number(v, "scaleX", where, 1);
    c.scaleY = Number(v, "scaleY", where, 1);
    c.pivotX = Number(v, "pivotX", where, 0);
    c.pivotY = Number(v, "pivotY", where, 0);
    c.pivotAsAnchor = Bool(v, "pivotAsAnchor", where, false);
    c.visible = Bool(v, "visible", where, true);
    c.rotationY = Number(v, "rotationY", where, 0);
    c.sortingOrder = Integer(v, "sortingOrder", where, 0);
    // A "text" member on a button is ignored, as is a "title" on other types.
    c.text = String(v, c.type == ChildType::Button ? "title" : "text", where, false);
    // Titles sit in the middle of their button unless told otherwise.
    if (c.type == ChildType::Button) c.format.align = TextAlign::Center;
    // 0 stays in the format and leaves the choice of size to ResolvedFontSize.
    c.format.size = NonNegative(v, "fontSize", where, 0);
    if (std::string color = String(v, "color", where, false); !color.empty()) {
        auto parsed = ParseColor(color);
        if (!parsed) Refuse(where, "\"color\" must be \"#RRGGBB\" or \"#RRGGBBAA\"");
        c.format.color = *parsed;
    }
    // Has to follow the button default above so that an explicit alignment wins; an empty one
    // counts as absent and leaves that default alone.
    if (std::string align = String(v, "align", where, false); !align.empty()) {
        auto parsed = ParseTextAlign(align);
        if (!parsed) Refuse(where, "\"align\" must be \"left\", \"center\" or \"right\"");
        c.format.align = *parsed;
    }
    c.value = Number(v, "value", where, 0);
    c.max = Number(v, "max", where, 100);
    if (c.max <= 0) Refuse(where, "\"max\" must be above 0");
    c.url = String(v, "url", where, false);
    c.src = String(v, "src", where, false);
    c.srcPackage = String(v, "package", where, false);
    if (!c.srcPackage.empty() && c.src.empty()) Refuse(where, "\"package\" without \"src\"");
    if (const Value* gear = Member(v, "gear")) c.gear = ReadGear(*gear, where + ".gear", controllers);
    return c;
}

// Controllers are read before children because ReadChild hands the finished list to ReadGear. The
// order of the arrays in the JSON does not matter, as each is looked up by name.
void ReadComponent(const Value& v, const std::string& where, ItemDesc& item) {
    item.width = NonNegative(v, "width", where, 0);
    item.height = NonNegative(v, "height", where, 0);
    std::set<std::string> names;
    auto controllers = Array(v, "controllers", where);
    for (rapidjson::SizeType i = 0; i < controllers.Size(); ++i) {
        item.controllers.push_back(ReadController(controllers[i], At(where, "controllers", i)));
        Unique(names, item.controllers.back().name, where, "controller");
    }
    // Names are unique per kind: a transition may have the name of a controller, but not that of
    // another transition.
    names.clear();
    auto transitions = Array(v, "transitions", where);
    for (rapidjson::SizeType i = 0; i < transitions.Size(); ++i) {
        item.transitions.push_back(ReadTransition(transitions[i], At(where, "transitions", i)));
        Unique(names, item.transitions.back().name, where, "transition");
    }
    auto children = Array(v, "children", where);
    for (rapidjson::SizeType i = 0; i < children.Size(); ++i)
        item.children.push_back(ReadChild(children[i], At(where, "children", i), item.controllers));
}

// The atlas id is only copied here; the atlas may come further down the item list, so
// CheckReferences looks it up later.
void ReadImage(const Value& v, const std::string& where, ItemDesc& item) {
    item.atlas = String(v, "atlas", where, true);
    const Value* rect = Member(v, "rect");
    if (!rect || !rect->IsArray() || rect->Size() != 4)
        Refuse(where, "\"rect\" must be [x, y, width, height]");
    float r[4];
    for (rapidjson::SizeType i = 0; i < 4; ++i) {
        const Value& n = (*rect)[i];
        // A value that is no number becomes -1, so the test below refuses it along with negative
        // ones.
        r[i] = n.IsNumber() ? static_cast<float>(n.GetDouble()) : -1;
        if (!std::isfinite(r[i]) || r[i] < 0) Refuse(where, "\"rect\" needs four numbers of 0 or more");
    }
    item.rect = {r[0], r[1], r[2], r[3]};
    // An image takes its size from its rectangle: [8, 16, 64, 32] gives an item 64 wide and 32
    // high.
    item.width = item.rect.width;
    item.height = item.rect.height;
}

ItemDesc ReadItem(const Value& v, const std::string& where) {
    Object(v, where);
    ItemDesc item;
    std::string type = String(v, "type", where, true);
    item.id = String(v, "id", where, true);
    if (item.id.empty()) Refuse(where, "empty item id");
    if (type == "component") {
        item.type = ItemType::Component;
        item.name = String(v, "name", where, true);
        ReadComponent(v, where, item);
    } else if (type == "image") {
        item.type = ItemType::Image;
        item.name = String(v, "name", where, true);
        ReadImage(v, where, item);
    } else if (type == "atlas") {
        item.type = ItemType::Atlas;
        // An atlas without a name takes its id, which is known not to be empty by now. An
        // explicitly empty name is still refused below.
        item.name = String(v, "name", where, false, item.id);
        item.file = String(v, "file", where, true);
        if (!IsBareFileName(item.file))
            Refuse(where, "atlas file \"" + item.file + "\" must be a bare file name");
    } else {
        Refuse(where, "unknown item type \"" + type + "\"");
    }
    if (item.name.empty()) Refuse(where, "empty item name");
    return item;
}

// Open marks a component on the path being walked, Done one whose nested components have all been
// checked.
enum class Visit { Open, Done };

// Walks depth first through the components of one package. The maps point into its item list, so
// that list must not grow or move during the check.
struct NestingCheck {
    std::map<std::string, const ItemDesc*> components;
    std::map<const ItemDesc*, Visit> visits;

    // Nested components of one package must form no cycle; across packages the builder guards.
    void Check(const ItemDesc& item, int depth) {
        // Meeting an Open component means the path has come back to it: if A uses B and B uses A,
        // the walk goes A, B, A and refuses at the second A. A Done one was walked earlier and
        // closes no cycle, so two parents may share it.
        auto [it, fresh] = visits.emplace(&item, Visit::Open);
        if (!fresh) {
            if (it->second == Visit::Open) Refuse("items", "component \"" + item.name + "\" contains itself");
            return;
        }
        if (depth > kMaxNestingDepth)
            Refuse("items", "components nest deeper than " + std::to_string(kMaxNestingDepth));
        for (const auto& child : item.children) {
            // A child without src nests nothing, and one with a package name points outside this
            // item list.
            if (child.src.empty() || !child.srcPackage.empty()) continue;
            auto nested = components.find(child.src);
            if (nested == components.end())
                Refuse("items",
                       "component \"" + item.name + "\" uses unknown component \"" + child.src + "\"");
            Check(*nested->second, depth + 1);
        }
        // The iterator is still valid although the recursion has added entries, since inserting
        // into a std::map leaves the others in place.
        it->second = Visit::Done;
    }
};

// The first pass collects the possible targets and the second checks against the full sets, so an
// item may refer to a later one.
void CheckReferences(const PackageDesc& pkg) {
    std::set<std::string> atlases;
    NestingCheck nesting;
    for (const auto& item : pkg.items) {
        if (item.type == ItemType::Atlas) atlases.insert(item.id);
        // Components are found by name, atlases by id. ReadRoot has refused duplicate names before
        // this, so emplace drops none.
        if (item.type == ItemType::Component) nesting.components.emplace(item.name, &item);
    }
    for (const auto& item : pkg.items) {
        if (item.type == ItemType::Image && !atlases.contains(item.atlas))
            Refuse("items", "image \"" + item.name + "\" uses unknown atlas \"" + item.atlas + "\"");
        if (item.type == ItemType::Component) nesting.Check(item, 0);
    }
}

PackageDesc ReadRoot(const Value& root) {
    Object(root, "package");
    const std::string kind = std::string(kPackageFormatKind) + "/";
    const std::string expected = kind + std::to_string(kPackageFormatVersion);
    const Value* format = Member(root, "format");
    std::string_view text = format && format->IsString() ? format->GetString() : "";
    // Kind is tested before version so that kx.kelp/2 is reported as an unsupported version, not
    // as a foreign file.
    if (!text.starts_with(kind))
        Refuse("package", "not a Kelp package file (\"format\" is not \"" + expected + "\")");
    if (text != expected)
        Refuse("package", "unsupported Kelp package version \"" + std::string(text) + "\" (expected \"" +
                              expected + "\")");
    PackageDesc pkg;
    pkg.id = String(root, "id", "package", true);
    pkg.name = String(root, "name", "package", true);
    if (pkg.id.empty() || pkg.name.empty()) Refuse("package", "empty package id or name");
    std::set<std::string> ids, names;
    auto items = Array(root, "items", "package");
    for (rapidjson::SizeType i = 0; i < items.Size(); ++i) {
        std::string where = At("package", "items", i);
        pkg.items.push_back(ReadItem(items[i], where));
        Unique(ids, pkg.items.back().id, where, "item id");
        // Images and components share one set of names. Atlases stay out of it and may repeat a
        // name, because images refer to them by id.
        if (pkg.items.back().type != ItemType::Atlas)
            Unique(names, pkg.items.back().name, where, "item name");
    }
    CheckReferences(pkg);
    return pkg;
}

} // namespace

// "ui.png" passes; "img/ui.png" and "C:ui.png" do not. NUL is refused because C file functions
// would end the name there, and String keeps such a character when it copies.
bool IsBareFileName(std::string_view file) {
    return !file.empty() && file != "." && file != ".." &&
           file.find_first_of("/\\:") == std::string_view::npos && file.find('\0') == std::string_view::npos;
}

PackageReadResult ReadPackage(std::string_view json) {
    rapidjson::Document doc;
    // Iterative parsing keeps deeply nested input from exhausting the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(json.data(), json.size());
    if (doc.HasParseError())
        return {std::nullopt, "not valid JSON (" +
                                  std::string(rapidjson::GetParseError_En(doc.GetParseError())) +
                                  " at offset " + std::to_string(doc.GetErrorOffset()) + ")"};
    try {
        return {ReadRoot(doc), {}};
    } catch (const Refused& e) {
        return {std::nullopt, e.what()};
    }
}

} // namespace kx::kelp
