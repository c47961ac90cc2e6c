/*
 * Flattens a JSON dump of a UI tree into text lines and formats download figures as one line with
 * a bar. PlayerView parses the dump and heads each top-level object, then AddChildren and AddNode
 * call each other down the tree. They append to one shared vector, so lines come out depth first
 * in document order, with the same indent at every depth. A field that is missing or of another
 * type reads as an empty string or zero.
 */
#include "tools/kxshell/PlayerView.h"

#include "src/util/text/Utility.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cmath>

namespace kx::kxshell {

namespace {

std::string Member(const rapidjson::Value& node, const char* name) {
    auto it = node.FindMember(name);
    return it != node.MemberEnd() && it->value.IsString() ? it->value.GetString() : std::string();
}

double Number(const rapidjson::Value& node, const char* name) {
    auto it = node.FindMember(name);
    return it != node.MemberEnd() && it->value.IsNumber() ? it->value.GetDouble() : 0;
}

// Clamping first keeps both string lengths from going negative for a width of zero or more; NaN
// and infinity draw an empty bar. Rounding down leaves the last cell open until the end: 0.99 of
// 20 cells is 19.8, so 19 are filled.
std::string Bar(double fraction, int width) {
    fraction = std::clamp(std::isfinite(fraction) ? fraction : 0.0, 0.0, 1.0);
    const int filled = static_cast<int>(std::floor(fraction * width));
    return "[" + std::string(static_cast<std::size_t>(filled), '#') +
           std::string(static_cast<std::size_t>(width - filled), '-') + "]";
}

// Empty lines are kept but get no indent: "a\n\nb" gives three entries with a bare empty string in
// the middle, and a trailing newline adds an empty entry at the end.
void AddText(const std::string& text, const std::string& indent, std::vector<std::string>& lines) {
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        const std::string line = text.substr(start, end == std::string::npos ? end : end - start);
        lines.push_back(line.empty() ? std::string() : indent + line);
        if (end == std::string::npos) return;
        start = end + 1;
    }
}

void AddChildren(const rapidjson::Value& node, const std::string& indent, std::vector<std::string>& lines);

void AddNode(const rapidjson::Value& node, const std::string& indent, std::vector<std::string>& lines) {
    auto visible = node.FindMember("visible");
    // Returning here also drops the whole subtree of a hidden node. A missing or non-boolean flag
    // counts as shown.
    if (visible != node.MemberEnd() && visible->value.IsBool() && !visible->value.GetBool()) return;
    const std::string kind = Member(node, "kind");
    if (kind == "text") {
        if (const std::string text = Member(node, "text"); !text.empty()) AddText(text, indent, lines);
    } else if (kind == "button") {
        const std::string title = Member(node, "text");
        lines.push_back(indent + "[ " + (title.empty() ? Member(node, "name") : title) + " ]");
    } else if (kind == "graph" || kind == "loader3d") {
        if (const std::string target = Member(node, "target"); !target.empty())
            lines.push_back(indent + "<" + target + ">");
    } else if (kind == "progress") {
        const double max = Number(node, "max");
        // A missing or zero max gives 0 instead of a division by zero. With value 3 and max 8 the
        // fraction is 0.375: 7 of 20 cells and 37%, both rounded down.
        const double fraction = max > 0 ? Number(node, "value") / max : 0;
        lines.push_back(indent + Bar(fraction, 20) + " " +
                        std::to_string(static_cast<int>(std::floor(std::clamp(fraction, 0.0, 1.0) * 100))) +
                        "%");
    }
    // Runs for each kind, so a node that prints nothing itself still passes its children on.
    AddChildren(node, indent, lines);
}

void AddChildren(const rapidjson::Value& node, const std::string& indent, std::vector<std::string>& lines) {
    auto children = node.FindMember("children");
    if (children == node.MemberEnd() || !children->value.IsArray()) return;
    for (const auto& child : children->value.GetArray())
        if (child.IsObject()) AddNode(child, indent, lines);
}

} // namespace

std::vector<std::string> PlayerView(std::string_view uiDumpJson) {
    rapidjson::Document dump;
    dump.Parse(uiDumpJson.data(), uiDumpJson.size());
    std::vector<std::string> lines;
    if (dump.HasParseError() || !dump.IsObject()) return lines;
    auto objects = dump.FindMember("objects");
    if (objects == dump.MemberEnd() || !objects->value.IsArray()) return lines;
    for (const auto& top : objects->value.GetArray()) {
        if (!top.IsObject()) continue;
        lines.push_back("== " + Member(top, "name") + " ==");
        AddChildren(top, "  ", lines);
    }
    return lines;
}

std::string DownloadLine(uint64_t downloaded, uint64_t total, uint64_t bytesPerSecond, int barWidth) {
    // The conversion to double comes before the division, as integer division would give 0 until
    // the download is complete.
    const double fraction = total == 0 ? 0 : static_cast<double>(downloaded) / static_cast<double>(total);
    return "下载 " + Bar(fraction, barWidth) + " " + Utility::FormatBytes(downloaded) + "/" +
           Utility::FormatBytes(total) + " (速度 " + Utility::FormatBytes(bytesPerSecond) + "/s)";
}

} // namespace kx::kxshell
