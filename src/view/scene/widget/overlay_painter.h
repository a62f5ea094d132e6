#pragma once
// Paints the overlay a frame collected (title lines, legend boxes and
// labels) with a QPainter: over the GL widget, or over a picture of a frame
// rendered offscreen.
#include <QPainter>

#include <vector>

#include "view/scene/gl_control.h"

namespace qel::view {

// An overlay text (engine text, Windows-1252) as the painter shows it.
QString OverlayString(const Text& text);

// ratio: framebuffer pixels per painter unit (the device pixel ratio).
void PaintOverlay(QPainter& painter, const std::vector<OverlayItem>& overlay, qreal ratio);

}  // namespace qel::view
