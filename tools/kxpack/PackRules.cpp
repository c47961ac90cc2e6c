/*
 * Reads the rules file whole, parses it as JSON and copies its two sections into a PackRules
 * value. The first thing found wrong ends the read with an exception that names the file and,
 * inside a section, the entry. Only the shape is checked: whether the named folders, bundles or
 * dependencies exist is not looked at here. Unknown keys are ignored.
 */
#include "tools/kxpack/PackRules.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kx::kxpack {

namespace {

// Puts the file in front of each message, so the throwing code only describes the fault.
class RulesError : public std::runtime_error {
public:
    RulesError(const std::filesystem::path& file, const std::string& what)
        : std::runtime_error(file.string() + ": " + what) {}
};

// A missing key gives an empty list, which makes the key optional; a key of the wrong type is an
// error. Callers that need at least one entry must test for it themselves.
std::vector<std::string> Strings(const rapidjson::Value& object, const char* key, const std::string& where,
                                 const std::filesystem::path& file) {
    std::vector<std::string> out;
    auto it = object.FindMember(key);
    if (it == object.MemberEnd()) return out;
    if (!it->value.IsArray()) throw RulesError(file, where + "." + key + " must be an array of strings");
    for (const auto& item : it->value.GetArray()) {
        if (!item.IsString()) throw RulesError(file, where + "." + key + " must be an array of strings");
        // The length is passed along so that a string with an embedded NUL is not cut short.
        out.emplace_back(item.GetString(), item.GetStringLength());
    }
    return out;
}

std::string Name(const rapidjson::Value& object, const std::string& where,
                 const std::filesystem::path& file) {
    auto it = object.FindMember("name");
    if (it == object.MemberEnd() || !it->value.IsString() || it->value.GetStringLength() == 0)
        throw RulesError(file, where + " needs a non-empty \"name\"");
    return {it->value.GetString(), it->value.GetStringLength()};
}

} // namespace

PackRules ReadPackRules(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw RulesError(file, "cannot be read");
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    rapidjson::Document doc;
    doc.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size()); // any nesting, no recursion
    if (doc.HasParseError())
        throw RulesError(file, std::string("invalid JSON at offset ") + std::to_string(doc.GetErrorOffset()) +
                                   ": " + rapidjson::GetParseError_En(doc.GetParseError()));
    // `FindMember` below may only be called on an object, so other JSON roots must be refused
    // first.
    if (!doc.IsObject()) throw RulesError(file, "must hold a JSON object");

    PackRules rules;
    // Both sections are optional and are read in this order, wherever they stand in the file.
    for (const char* section : {"bundles", "groups"}) {
        auto it = doc.FindMember(section);
        if (it == doc.MemberEnd()) continue;
        if (!it->value.IsArray()) throw RulesError(file, std::string("\"") + section + "\" must be an array");
        size_t i = 0;
        for (const auto& item : it->value.GetArray()) {
            // Entries are counted from 0: a bad list in the third bundle is reported as
            // "bundles[2].folders must be an array of strings".
            auto where = std::string(section) + "[" + std::to_string(i++) + "]";
            if (!item.IsObject()) throw RulesError(file, where + " must be an object");
            if (section == std::string_view("bundles")) {
                // Braced initialisers are evaluated left to right, so a missing name is reported
                // before a bad list.
                BundleRule rule{Name(item, where, file), Strings(item, "folders", where, file),
                                Strings(item, "deps", where, file)};
                if (rule.folders.empty()) throw RulesError(file, where + " needs at least one folder");
                rules.bundles.push_back(std::move(rule));
            } else {
                // Unlike a bundle without folders, a group without bundles is accepted.
                rules.groups.push_back({Name(item, where, file), Strings(item, "bundles", where, file)});
            }
        }
    }
    return rules;
}

} // namespace kx::kxpack
