#include "tools/kxshell/Display.h"

#include "platform/kelp/UIDump.h"
#include "src/content/Download.h"
#include "tools/kxshell/PlayerView.h"

#include <fmt/format.h>

namespace kx::kxshell {

namespace {

constexpr double kRedrawInterval = 0.1;
constexpr double kClockInterval = 1.0;
constexpr double kDownloadLineInterval = 1.0;
constexpr std::size_t kNotesShown = 4;

std::string Stamp(double seconds) {
    return fmt::format("[{:8.2f} s] ", seconds);
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

} // namespace

Display::Display(std::ostream& out, Mode mode, bool uiDump, std::string title)
    : m_out(out), m_mode(mode), m_uiDump(uiDump), m_title(std::move(title)) {}

std::vector<std::string> Display::View() const {
    return m_uiDump ? Lines(kelp::UIDump::Text()) : PlayerView(kelp::UIDump::Json());
}

std::string Display::Download() const {
    if (!kx::Download::Working()) return {};
    return DownloadLine(kx::Download::TotalDownloadedBytes(), kx::Download::TotalSize(),
                        kx::Download::TotalBandwidth);
}

void Display::Frame(double seconds, long frame) {
    std::vector<std::string> view = View();
    std::string download = Download();
    if (m_mode == Mode::Plain) {
        PrintPlain(seconds, view, download);
        return;
    }
    if (view != m_view || download != m_download) m_dirty = true;
    m_view = std::move(view);
    m_download = std::move(download);
    const double sinceDraw = seconds - m_lastDraw;
    if ((m_dirty && sinceDraw >= kRedrawInterval) || sinceDraw >= kClockInterval) Redraw(seconds, frame);
}

void Display::PrintPlain(double seconds, const std::vector<std::string>& view, const std::string& download) {
    if (view != m_view || m_lastDraw < 0) {
        m_view = view;
        m_lastDraw = seconds;
        m_out << Stamp(seconds) << "screen:" << (view.empty() ? " (empty)" : "") << "\n";
        for (const std::string& line : view)
            m_out << "    " << line << "\n";
    }
    if (!download.empty() && download != m_download &&
        (m_lastDownloadLine < 0 || seconds - m_lastDownloadLine >= kDownloadLineInterval)) {
        m_download = download;
        m_lastDownloadLine = seconds;
        m_out << Stamp(seconds) << download << "\n";
    }
    m_out.flush();
}

void Display::Note(double seconds, const std::string& text) {
    if (m_mode == Mode::Plain) {
        m_out << Stamp(seconds) << text << "\n";
        m_out.flush();
        return;
    }
    m_notes.push_back(Stamp(seconds) + text);
    while (m_notes.size() > kNotesShown)
        m_notes.pop_front();
    m_dirty = true;
}

void Display::Redraw(double seconds, long frame) {
    std::string screen = "\x1b[H\x1b[2J";
    screen += fmt::format("kxshell  {}  {:.1f} s  frame {}\n\n", m_title, seconds, frame);
    for (const std::string& line : m_view)
        screen += line + "\n";
    if (m_view.empty()) screen += "(nothing on screen)\n";
    if (!m_download.empty()) screen += "\n" + m_download + "\n";
    if (!m_notes.empty()) screen += "\n";
    for (const std::string& note : m_notes)
        screen += note + "\n";
    m_out << screen;
    m_out.flush();
    m_lastDraw = seconds;
    m_dirty = false;
}

void Display::Finish(double seconds, long frame) {
    if (m_mode == Mode::Terminal) {
        Redraw(seconds, frame);
        m_out << "\n";
    }
    m_out.flush();
}

} // namespace kx::kxshell
