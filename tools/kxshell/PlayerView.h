#pragma once
// What a player would see, as text lines: the shown windows with their texts, buttons and
// progress bars, the scene objects shown in graphs and 3D loaders as "<name>" (images left
// out), and the download under way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kx::kxshell {

// From the UI toolkit's JSON dump (kelp::UIDump::Json()).
std::vector<std::string> PlayerView(std::string_view uiDumpJson);

// "下载 [######--------------] 1.5 MB/5 MB (速度 200 KB/s)", the bar `barWidth` cells wide.
std::string DownloadLine(uint64_t downloaded, uint64_t total, uint64_t bytesPerSecond, int barWidth = 20);

} // namespace kx::kxshell
