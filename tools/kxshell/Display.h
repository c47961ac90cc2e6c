#pragma once
// What the runner shows while the application runs. On a terminal the screen is redrawn in
// place (at most ten times a second) with the player's view, the download under way and the
// latest runner messages; otherwise every change of the view, a download line at most once a
// second and each message are printed as plain lines with the run's time.
#include <deque>
#include <ostream>
#include <string>
#include <vector>

namespace kx::kxshell {

class Display {
public:
    enum class Mode { Terminal, Plain };

    // uiDump: the toolkit's whole dump instead of the player's view.
    Display(std::ostream& out, Mode mode, bool uiDump, std::string title);

    // Once per frame, on the main thread; `seconds` since the run began.
    void Frame(double seconds, long frame);
    void Note(double seconds, const std::string& text);
    // The last screen stays; the terminal's cursor goes below it.
    void Finish(double seconds, long frame);

private:
    std::vector<std::string> View() const;
    std::string Download() const;
    void Redraw(double seconds, long frame);
    void PrintPlain(double seconds, const std::vector<std::string>& view, const std::string& download);

    std::ostream& m_out;
    Mode m_mode;
    bool m_uiDump;
    std::string m_title;
    std::vector<std::string> m_view;
    std::string m_download;
    std::deque<std::string> m_notes;
    double m_lastDraw = -1;
    double m_lastDownloadLine = -1;
    bool m_dirty = true;
};

} // namespace kx::kxshell
