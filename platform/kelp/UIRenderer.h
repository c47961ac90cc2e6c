#pragma once
// Draws what a phone would show into an RGBA image: the visible top-level widgets of GRoot in
// drawing order and everything under them, at the screen's size with the stage's content scale
// (so at the design resolution on a screen of that size). A plain CPU compositor, main thread only.
//
// What each widget looks like:
// - every widget: placed by position, size, scale and pivot; hidden ones (own flag, or a gear whose
//   controller is off its pages) are skipped with all they hold. Rotation is not drawn.
// - loader: its texture (a package image's region of the atlas, or an external image) scaled to the
//   loader's box, or to the texture's own size when the loader has none; a failed load shows a red
//   frame with the loader's name.
// - text: in its box, broken at '\n' and where the box is too narrow, clipped to the box.
// - progress bar: with children, a child named "bar" is cut to value/max of its width; without,
//   a track with a bar filled to value/max.
// - button: its children, or a plain face without any; the title centred in the box unless a child
//   text named "title" shows it.
// - graph and 3D loader: a labelled placeholder (name and the scene object it shows).
// - modal window: the modal layer colour over everything below it.
#include "platform/kelp/Canvas.h"
#include "platform/kelp/FontRaster.h"
#include "platform/kelp/TextFormat.h"

#include <cstdint>
#include <string>

namespace kx::kelp {

class GObject;
class GComponent;

class UIRenderer {
public:
    // Colour of the screen behind every window.
    static constexpr std::uint32_t kBackground = 0x000000FF;

    explicit UIRenderer(std::string fontFile = kDefaultFontFile);

    // Resizes `canvas` to the screen and draws the stage into it.
    void Render(Canvas& canvas);
    // Renders a frame and writes it as a PNG; false with `error` set when it cannot be written.
    bool WriteScreenshot(const std::string& path, std::string& error);

    FontRaster& font() { return m_font; }

private:
    // Where an object's box lands on the canvas: canvas = origin + local * scale.
    struct Placement {
        float ox = 0, oy = 0, sx = 1, sy = 1;
        FloatRect Box(float w, float h) const { return {ox, oy, ox + w * sx, oy + h * sy}; }
    };

    static Placement Place(const GObject& object, const Placement& parent);
    void Draw(const GObject& object, const Placement& parent);
    void DrawChildren(const GComponent& component, const Placement& at);
    void DrawText(const std::string& text, const TextFormat& format, const FloatRect& box, float scale,
                  bool middle);
    void DrawPlaceholder(const FloatRect& box, const std::string& label, std::uint32_t color, float scale);

    Canvas* m_canvas = nullptr;
    Canvas m_frame;
    FontRaster m_font;
    bool m_fontWarned = false;
};

} // namespace kx::kelp
