/*
 * Walks the widget tree under the root depth first and paints it into a pixel canvas. Render
 * stores the canvas in m_canvas, which the drawing methods share, and gives each top-level child a
 * placement holding the stage scale. Draw combines that placement with the widget's own position,
 * pivot and scale, chooses how to paint by dynamic type, and passes the result down to the
 * children. Code that narrows the canvas clip saves the old one first and puts it back afterwards.
 */
#include "platform/kelp/UIRenderer.h"

#include "platform/engine/MainThread.h"
#include "platform/engine/Screen.h"
#include "platform/kelp/GButton.h"
#include "platform/kelp/GGraph.h"
#include "platform/kelp/GLoader.h"
#include "platform/kelp/GLoader3D.h"
#include "platform/kelp/GProgressBar.h"
#include "platform/kelp/GRoot.h"
#include "platform/kelp/GTextField.h"
#include "platform/kelp/Log.h"
#include "platform/kelp/UIConfig.h"
#include "platform/kelp/UIContentScaler.h"
#include "platform/kelp/Window.h"

#include <algorithm>
#include <cmath>

namespace kx::kelp {
namespace {

constexpr std::uint32_t kTrackColor = 0x3A3F47FF;
constexpr std::uint32_t kBarColor = 0x3DBE5AFF;
constexpr std::uint32_t kButtonFace = 0x2F6FD6FF;
constexpr std::uint32_t kButtonEdge = 0x9CC0FFFF;
constexpr std::uint32_t kPlaceholderColor = 0xB0B8C4FF;
constexpr std::uint32_t kFailedColor = 0xE04040FF;
constexpr float kPlaceholderFontSize = 18;

// Packs as 0xRRGGBBAA. Channels outside 0..1 are clamped first so none spills into its neighbour;
// 0.5 becomes lround(127.5) = 128, or 0x80.
std::uint32_t ToRgba(const engine::Color& c) {
    auto channel = [](float v) {
        return static_cast<std::uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return channel(c.r) << 24 | channel(c.g) << 16 | channel(c.b) << 8 | channel(c.a);
}

// Replaces the low byte, so 0xE04040FF with alpha 0x40 gives 0xE0404040. The alpha must fit in
// eight bits, or it would change the colour.
std::uint32_t WithAlpha(std::uint32_t color, std::uint32_t alpha) {
    return (color & 0xFFFFFF00u) | alpha;
}

double Fraction(const GProgressBar& bar) {
    // Written as a negation so that a NaN maximum also ends here, along with zero and negative
    // ones. Otherwise 30 of 120 gives 0.25, and 150 of 120 is held at 1.
    if (!(bar.max() > 0) || !std::isfinite(bar.value())) return 0;
    return std::clamp(bar.value() / bar.max(), 0.0, 1.0);
}

} // namespace

UIRenderer::UIRenderer(std::string fontFile) : m_font(std::move(fontFile)) {}

void UIRenderer::Render(Canvas& canvas) {
    KX_ASSERT_MAIN_THREAD();
    // A missing font is reported once per renderer, and the frame is still drawn without its
    // texts.
    if (!m_font.ok() && !m_fontWarned) {
        m_fontWarned = true;
        LogWarning("renderer: " + m_font.error() + "; texts are not drawn");
    }
    canvas.Resize(engine::Screen::width(), engine::Screen::height());
    canvas.Clear(kBackground);
    m_canvas = &canvas;
    GRoot& root = GRoot::inst();
    const float scale = UIContentScaler::scaleFactor();
    // Design units become pixels here: with a factor of 1.5, a child at (100, 50) lands at (150,
    // 75).
    Placement stage{0, 0, scale, scale};
    for (const auto& child : root.children())
        Draw(*child, stage);
    // The caller gets the canvas back without a leftover clip, and m_canvas is valid only while
    // Render runs.
    canvas.ResetClip();
    m_canvas = nullptr;
}

bool UIRenderer::WriteScreenshot(const std::string& path, std::string& error) {
    Render(m_frame);
    return m_frame.WritePng(path, error);
}

// For x 100, width 200, pivot 0.5 and scale 0.5, left is 100 + 100 * 0.5 = 150 and the box spans
// 150 to 250, still centred on 200. With the pivot as anchor, left is 50 and the box is centred on
// x itself, 100.
UIRenderer::Placement UIRenderer::Place(const GObject& object, const Placement& parent) {
    const float px = object.pivotX() * object.width(), py = object.pivotY() * object.height();
    // The box scales about its pivot; as an anchor, the position names the pivot itself.
    float left = object.x() - (object.pivotAsAnchor() ? px : 0) + px * (1 - object.scaleX());
    float top = object.y() - (object.pivotAsAnchor() ? py : 0) + py * (1 - object.scaleY());
    return {parent.ox + parent.sx * left, parent.oy + parent.sy * top, parent.sx * object.scaleX(),
            parent.sy * object.scaleY()};
}

void UIRenderer::Draw(const GObject& object, const Placement& parent) {
    if (!object.internalVisible()) return;
    const float w = object.width(), h = object.height();
    const Placement at = Place(object, parent);
    const FloatRect box = at.Box(w, h);
    // A mirrored widget has a negative scale, but font sizes and line widths need a positive one.
    const float textScale = std::abs(at.sy);

    // The clip is dropped so that the layer covers the whole canvas. There is no return: the
    // window's own children are drawn over the layer by the component branch at the end.
    if (auto* window = dynamic_cast<const Window*>(&object); window && window->modal()) {
        m_canvas->ResetClip();
        m_canvas->FillRect(
            {0, 0, static_cast<float>(m_canvas->width()), static_cast<float>(m_canvas->height())},
            ToRgba(UIConfig::modalLayerColor));
    }
    if (auto* text = dynamic_cast<const GTextField*>(&object)) {
        DrawText(text->text(), text->format(), box, textScale, false);
        return;
    }
    if (auto* loader = dynamic_cast<const GLoader*>(&object)) {
        const NTexturePtr& texture = loader->texture();
        if (texture && !texture->disposed() && texture->nativeTexture()) {
            const NativeTexture& native = *texture->nativeTexture();
            const engine::Rect& r = texture->region();
            PixelRect region{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(r.x + r.width),
                             static_cast<int>(r.y + r.height)};
            // Keeps the source rectangle inside the pixels the atlas really has.
            region = region.Intersect({0, 0, native.width(), native.height()});
            // A loader without a size still follows the scale: a 64 by 32 region at scale 2 covers
            // 128 by 64 pixels.
            FloatRect dest = w > 0 && h > 0 ? box : at.Box(r.width, r.height);
            m_canvas->DrawImage(native.rgba(), native.width(), region, dest);
        } else if (loader->errorState()) {
            DrawPlaceholder(box, loader->name() + " ×", kFailedColor, textScale);
        }
        // A loader with neither a usable texture nor an error paints nothing.
        return;
    }
    if (auto* graph = dynamic_cast<const GGraph*>(&object)) {
        std::string label = graph->name();
        if (graph->nativeObject() && graph->nativeObject()->wrapTarget())
            label += " → " + graph->nativeObject()->wrapTarget()->name();
        DrawPlaceholder(box, label, kPlaceholderColor, textScale);
        return;
    }
    if (auto* model = dynamic_cast<const GLoader3D*>(&object)) {
        std::string label = model->name();
        if (model->wrapTarget()) label += " → " + model->wrapTarget()->name();
        DrawPlaceholder(box, label, kPlaceholderColor, textScale);
        return;
    }
    if (auto* bar = dynamic_cast<const GProgressBar*>(&object)) {
        const double fraction = Fraction(*bar);
        if (bar->numChildren() == 0) {
            m_canvas->FillRect(box, kTrackColor);
            m_canvas->FillRect(at.Box(static_cast<float>(w * fraction), h), kBarColor);
            return;
        }
        for (const auto& child : bar->children()) {
            if (child->name() != "bar") {
                Draw(*child, at);
                continue;
            }
            // The bar's own box, cut at the filled fraction of its width.
            const PixelRect saved = m_canvas->clip();
            // The child is drawn at full size under a narrower clip, so its image is cut and not
            // squeezed. A child 200 wide at fraction 0.25 shows its first 50 units.
            const FloatRect filled =
                Place(*child, at).Box(child->width() * static_cast<float>(fraction), child->height());
            m_canvas->SetClip(saved.Intersect(filled.Pixels()));
            Draw(*child, at);
            // Without this, the siblings drawn after the bar would be cut as well.
            m_canvas->SetClip(saved);
        }
        return;
    }
    if (auto* button = dynamic_cast<const GButton*>(&object)) {
        if (button->numChildren() == 0) {
            m_canvas->FillRect(box, kButtonFace);
            m_canvas->StrokeRect(box, std::max(1.0f, 2 * textScale), kButtonEdge);
        }
        DrawChildren(*button, at);
        // A text child of that name has already been drawn by DrawChildren, so drawing the title
        // again would double it.
        if (!button->FindChild("title").As<GTextField>())
            DrawText(button->title(), button->titleFormat(), box, textScale, true);
        return;
    }
    // Buttons are components too, so this general case has to come after theirs.
    if (auto* component = dynamic_cast<const GComponent*>(&object)) DrawChildren(*component, at);
}

void UIRenderer::DrawChildren(const GComponent& component, const Placement& at) {
    for (const auto& child : component.children())
        Draw(*child, at);
}

void UIRenderer::DrawText(const std::string& text, const TextFormat& format, const FloatRect& box,
                          float scale, bool middle) {
    if (text.empty() || !m_font.ok()) return;
    const PixelRect area = box.Pixels();
    const PixelRect saved = m_canvas->clip();
    const PixelRect clip = saved.Intersect(area);
    if (clip.empty()) return;
    // The box is in pixels, so its height is divided by the scale before the font size is
    // resolved, and the size is scaled back up below: 18 at scale 1.5 gives 27 pixels.
    const float boxHeight = scale > 0 ? static_cast<float>(area.y1 - area.y0) / scale : 0;
    const int size = std::max(1, static_cast<int>(std::lround(ResolvedFontSize(format, boxHeight) * scale)));
    const int boxWidth = area.x1 - area.x0;
    std::vector<TextLine> lines = m_font.Layout(text, size, boxWidth);
    const LineMetrics metrics = m_font.Metrics(size);
    const int total = metrics.lineHeight * static_cast<int>(lines.size());
    // Text taller than its box gets a negative offset and loses as much at the top as at the
    // bottom: 60 pixels in a box of 40 start 10 above it.
    int y = area.y0 + (middle ? (area.y1 - area.y0 - total) / 2 : 0);
    m_canvas->SetClip(clip);
    for (const TextLine& line : lines) {
        if (y >= clip.y1) break;
        int x = area.x0;
        if (format.align == TextAlign::Center) x += (boxWidth - line.width) / 2;
        if (format.align == TextAlign::Right) x += boxWidth - line.width;
        const int baseline = y + metrics.ascender;
        for (char32_t c : line.chars) {
            const Glyph* g = m_font.GetGlyph(c, size);
            if (!g) continue;
            // A glyph without coverage paints nothing but still moves the pen; a character without
            // a glyph takes no room.
            if (!g->coverage.empty())
                m_canvas->DrawMask(g->coverage.data(), g->width, g->height, g->width, x + g->left,
                                   baseline - g->top, format.color);
            x += g->advance;
        }
        y += metrics.lineHeight;
    }
    m_canvas->SetClip(saved);
}

void UIRenderer::DrawPlaceholder(const FloatRect& box, const std::string& label, std::uint32_t color,
                                 float scale) {
    if (box.Pixels().empty()) return;
    // The fill is about a quarter opaque, so widgets below stay visible through it.
    m_canvas->FillRect(box, WithAlpha(color, 0x40));
    m_canvas->StrokeRect(box, std::max(1.0f, 2 * scale), color);
    DrawText(label, {kPlaceholderFontSize, color, TextAlign::Center}, box, scale, true);
}

} // namespace kx::kelp
