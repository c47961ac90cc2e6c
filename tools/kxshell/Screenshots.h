#pragma once
// Pictures of a run: the last frame at exit (--screenshot), numbered frames at given times
// (--screenshot-at) and a frame sequence at a steady rate (--record, --record-fps), all drawn by
// the UI toolkit's software renderer at the screen's size (--screen).
#include "platform/kelp/Canvas.h"

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace kx::kelp {
class UIRenderer;
}

namespace kx::kxshell {

struct Options;

inline constexpr int kDefaultRecordFps = 10;
// Frame files of a recording: "frame-00001.png", ... and one line each in "frames.jsonl".
inline constexpr const char* kRecordIndex = "frames.jsonl";

// The file of the n-th (from 1) --screenshot-at frame: "<stem>-<n><ext>" beside `base`.
std::string NumberedShot(const std::string& base, int n);
// Why the picture options do not fit together, or empty.
std::string CheckPictureOptions(const Options& options);

class Screenshots {
public:
    // `dataDir` holds the numbered frames when --screenshot names no file.
    Screenshots(const Options& options, std::string dataDir, std::ostream& err);
    ~Screenshots();

    bool active() const { return m_active; }
    // After each frame, `elapsed` seconds into the run.
    void Frame(double elapsed, long frame);
    // At exit, before the engine shuts down: the last frame.
    void Finish();

private:
    void Write(const std::string& path, const char* what);
    kelp::UIRenderer& Renderer();

    bool m_active = false;
    std::string m_lastShot;
    std::string m_shotBase;
    std::vector<double> m_times; // ascending
    std::size_t m_nextTime = 0;
    std::string m_recordDir;
    int m_recordFps = kDefaultRecordFps;
    long m_recorded = 0;
    double m_nextRecord = 0;
    std::ostream& m_err;
    std::unique_ptr<kelp::UIRenderer> m_renderer;
    kelp::Canvas m_canvas;
};

} // namespace kx::kxshell
