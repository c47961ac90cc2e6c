#include "platform/engine/content/EntryName.h"

namespace kx::engine {

bool IsSafeEntryName(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.size() > 1 && name[1] == ':') return false;
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') return false;
    if (name.back() == '/') name.remove_suffix(1);
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

} // namespace kx::engine
