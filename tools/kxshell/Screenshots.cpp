/*
 * Writes PNG files of the rendered UI: at requested times, as a steady recording, and once at the
 * end. Frame decides from the elapsed time whether anything is due, renders once into the shared
 * canvas and writes it to each file that needs it. Two cursors, m_nextTime and m_nextRecord, only
 * move forward, so elapsed must not go back between calls.
 */
#include "tools/kxshell/Screenshots.h"

#include "platform/engine/content/ImageCodec.h"
#include "platform/kelp/UIDump.h"
#include "platform/kelp/UIRenderer.h"
#include "tools/kxshell/Options.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>

namespace kx::kxshell {

namespace fs = std::filesystem;

// "out/shot.png" with n = 3 gives "out/shot-3.png"; a base without an extension gets ".png".
std::string NumberedShot(const std::string& base, int n) {
    fs::path path(base);
    fs::path name = path.stem();
    name += "-" + std::to_string(n);
    name += path.has_extension() ? path.extension() : fs::path(".png");
    return (path.parent_path() / name).string();
}

std::string CheckPictureOptions(const Options& o) {
    if (o.recordFps && o.recordDir.empty()) return "--record-fps needs --record DIR";
    return {};
}

Screenshots::Screenshots(const Options& options, std::string dataDir, std::ostream& err)
    : m_lastShot(options.screenshot), m_times(options.screenshotAt), m_recordDir(options.recordDir),
      m_recordFps(options.recordFps.value_or(kDefaultRecordFps)), m_err(err) {
    // Frame walks this list with a single index and looks only at the next entry, so the times
    // must be ascending.
    std::sort(m_times.begin(), m_times.end());
    m_shotBase = !m_lastShot.empty() ? m_lastShot : (fs::path(dataDir) / "screenshot.png").string();
    m_active = !m_lastShot.empty() || !m_times.empty() || !m_recordDir.empty();
    if (!m_recordDir.empty()) {
        std::error_code ec;
        fs::create_directories(m_recordDir, ec);
        // A fresh index: a directory recorded into twice lists only the last run's frames.
        std::ofstream(fs::path(m_recordDir) / kRecordIndex, std::ios::trunc);
    }
}

// Defined here because unique_ptr needs the complete UIRenderer type to delete it, and the header
// only declares that class.
Screenshots::~Screenshots() = default;

// Created on first use, so a run that takes no pictures never builds a renderer.
kelp::UIRenderer& Screenshots::Renderer() {
    if (!m_renderer) m_renderer = std::make_unique<kelp::UIRenderer>();
    return *m_renderer;
}

void Screenshots::Write(const std::string& path, const char* what) {
    std::error_code ec;
    // A bare file name has no parent to create. A failure here is not reported itself; it shows up
    // when the PNG cannot be written.
    if (fs::path(path).has_parent_path()) fs::create_directories(fs::path(path).parent_path(), ec);
    std::string error;
    if (m_canvas.WritePng(path, error))
        m_err << "kxshell: " << what << " " << path << "\n";
    else
        m_err << "kxshell: cannot write the " << what << " " << path << ": " << error << "\n";
}

void Screenshots::Frame(double elapsed, long frame) {
    if (!m_active) return;
    bool shot = m_nextTime < m_times.size() && elapsed >= m_times[m_nextTime];
    // The check for a positive rate also keeps the step computed below from dividing by zero.
    bool record = !m_recordDir.empty() && m_recordFps > 0 && elapsed >= m_nextRecord;
    if (!shot && !record) return;
    Renderer().Render(m_canvas);
    // Times that passed together get the same frame, each its own file.
    while (m_nextTime < m_times.size() && elapsed >= m_times[m_nextTime]) {
        // Advancing first makes the file number count from 1.
        ++m_nextTime;
        Write(NumberedShot(m_shotBase, static_cast<int>(m_nextTime)), "screenshot");
    }
    if (!record) return;
    ++m_recorded;
    const std::string file = fmt::format("frame-{:05}.png", m_recorded);
    std::string error;
    if (!m_canvas.WritePng((fs::path(m_recordDir) / file).string(), error))
        m_err << "kxshell: cannot record " << file << ": " << error << "\n";
    std::ofstream index(fs::path(m_recordDir) / kRecordIndex, std::ios::app);
    // The UI dump is already JSON, so it goes in unquoted as a nested value; doubled braces are
    // fmt's escape for literal ones.
    index << fmt::format(R"({{"frame":{},"time":{:.3f},"file":"{}","ui":{}}})", frame, elapsed, file,
                         kelp::UIDump::Json())
          << "\n";
    // The next due time on the grid; slow frames skip slots rather than bunch up.
    const double step = 1.0 / m_recordFps;
    // At 10 frames per second the step is 0.1. If the slot at 0.4 is served only at 0.75,
    // floor(7.5) + 1 = 8 makes 0.8 the next one, and 0.5 to 0.7 are skipped.
    m_nextRecord = (std::floor(elapsed / step) + 1) * step;
}

void Screenshots::Finish() {
    if (m_lastShot.empty()) return;
    // Rendered afresh, since the canvas may hold an older frame or none at all.
    Renderer().Render(m_canvas);
    Write(m_lastShot, "screenshot");
}

} // namespace kx::kxshell
