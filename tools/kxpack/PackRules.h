#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace kx::kxpack {

// How folders are grouped into bundles and bundles into named groups:
//   {"bundles": [{"name": "ui", "folders": ["Assets/ResSource/UI"], "deps": ["fonts"]}],
//    "groups":  [{"name": "base", "bundles": ["ui"]}]}
// A folder rule covers its subfolders; the first matching rule wins. Folders no rule covers get one
// bundle per directory.
struct BundleRule {
    std::string name;
    std::vector<std::string> folders;
    std::vector<std::string> deps;
};

struct GroupRule {
    std::string name;
    std::vector<std::string> bundles;
};

struct PackRules {
    std::vector<BundleRule> bundles;
    std::vector<GroupRule> groups;
};

// Throws std::runtime_error naming the file and what is wrong with it.
PackRules ReadPackRules(const std::filesystem::path& file);

} // namespace kx::kxpack
