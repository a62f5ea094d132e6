#pragma once
// Where the overlay's texts are shown once their fonts can be measured: a
// title line too wide for the frame in a smaller font, never below the
// smallest text the window shows, and all the title's lines at that one
// size; a line broken at blanks onto further lines when it still does not
// fit (the further lines start where the line's text starts, clear of the
// frame's edge); the colour legend below the last title line. The painter
// measures; the rules stay free of the toolkit.
#include <functional>
#include <vector>

#include "numerics/vb_types.h"
#include "view/scene/gl_control.h"

namespace qel::view {

// Measures of the painter's font at a size in points, in the overlay's
// pixels.
struct OverlayMeasure {
  std::function<double(const Text& text, double points)> width;
  // A line's height: its top to the bottom of its descenders, where the
  // next line may start.
  std::function<double(double points)> lineHeight;
};

// An overlay item as it is shown: its place, its text (a piece of a broken
// title line) and the size it is drawn at.
struct ShownOverlayItem {
  OverlayItem item;
  double points = 0;
};

// frameWidth: the frame's width in the overlay's pixels (0: unknown, and
// nothing is fitted); smallestPoints: the smallest text size of the window.
// Items keep their order; a broken title line gives one item per piece.
std::vector<ShownOverlayItem> LayOutOverlay(const std::vector<OverlayItem>& overlay, double frameWidth,
                                            double smallestPoints, const OverlayMeasure& measure);

// The text in pieces that each fit room (the first) or nextRoom (the
// others), broken at blanks, plain or no-break (the blanks at a break
// dropped). A number and the short word after it (its unit: "m\xB2",
// "deg", "(m-2)", "\xB5m/h") stay together unless no other break fits; a
// word wider than the room alone is broken between its characters.
std::vector<Text> BreakAtBlanks(const Text& text, double room, double nextRoom,
                                const std::function<double(const Text&)>& width);
inline std::vector<Text> BreakAtBlanks(const Text& text, double room,
                                       const std::function<double(const Text&)>& width) {
  return BreakAtBlanks(text, room, room, width);
}

}  // namespace qel::view
