#pragma once
// Paints the overlay a frame collected (title lines, legend boxes and
// labels) with a QPainter: over the GL widget, or over a picture of a frame
// rendered offscreen.
#include <QFont>
#include <QPainter>

#include <vector>

#include "view/scene/gl_control.h"
#include "view/scene/overlay_layout.h"

namespace qel::view {

// An overlay text (engine text, Windows-1252) as the painter shows it.
QString OverlayString(const Text& text);

// ratio: framebuffer pixels per painter unit (the device pixel ratio).
// Lays the overlay out for the painter's device (ShownOverlay) and paints it.
void PaintOverlay(QPainter& painter, const std::vector<OverlayItem>& overlay, qreal ratio);

// The overlay's font at a size in points, and its measures in framebuffer
// pixels.
QFont OverlayFont(double points, qreal ratio);
OverlayMeasure OverlayFontMeasure(qreal ratio);
// The overlay laid out for a frame frameWidth framebuffer pixels wide.
std::vector<ShownOverlayItem> ShownOverlay(const std::vector<OverlayItem>& overlay, qreal frameWidth, qreal ratio);
// Paints items laid out.
void PaintShownOverlay(QPainter& painter, const std::vector<ShownOverlayItem>& shown, qreal ratio);

}  // namespace qel::view
