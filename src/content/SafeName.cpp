/*
 * Both checks work on the text of a path alone, so nothing they are given has to exist on disk.
 */
#include "src/content/SafeName.h"

#include <filesystem>

namespace kx {

bool IsSafeRelativeName(std::string_view name) {
    if (name.empty() || name.find('\0') != std::string_view::npos) return false;
    if (name.front() == '/' || name.front() == '\\') return false;
    if (name.size() > 1 && name[1] == ':') return false; // drive letter
    bool safe = true;
    size_t start = 0;
    // Runs one step past the end so that the last component is tested too: "a/.." splits into "a"
    // and "..", while "a..b" is one component and passes.
    for (size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || name[i] == '/' || name[i] == '\\') {
            if (name.substr(start, i - start) == "..") safe = false;
            start = i + 1;
        }
    }
    return safe;
}

bool IsInsideDirectory(std::string_view path, std::string_view directory) {
    if (directory.empty()) return false;
    auto p = std::filesystem::path(path).lexically_normal();
    auto d = std::filesystem::path(directory).lexically_normal();
    auto rel = p.lexically_relative(d);
    if (rel.empty() || rel.is_absolute()) return false;
    auto first = *rel.begin();
    // Against "/data", "/data/x" gives "x" and passes; "/other" gives "../other" and "/data"
    // itself gives ".", so both fail.
    return first != ".." && first != ".";
}

} // namespace kx
