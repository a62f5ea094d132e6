#include "view/scene/overlay_layout.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "numerics/vb_text.h"

namespace qel::view {

namespace {

// Each try aims a little under the room from the width last measured: the
// width does not scale exactly with the size (hinting, whole pixels).
constexpr int kShrinkTries = 8;
constexpr double kShrinkAim = 0.98;

// The size, down to floor, at which the text fits room (floor when it fits
// at no size in between).
double FittingPoints(const Text& text, double points, double floor, double room, const OverlayMeasure& m) {
  for (int tries = 0; tries < kShrinkTries; ++tries) {
    const double wide = m.width(text, points);
    if (wide <= room || points <= floor) break;
    points = std::max(floor, points * std::max(room, 1.0) / wide * kShrinkAim);
  }
  return points;
}

}  // namespace

std::vector<Text> BreakAtBlanks(const Text& text, double room, const std::function<double(const Text&)>& width) {
  std::vector<Text> pieces;
  Text rest = text;
  while (!rest.empty()) {
    if (width(rest) <= room) {
      pieces.push_back(rest);
      break;
    }
    // The longest start that ends before a blank and fits (a start of
    // blanks alone is no piece); the widths grow with the length.
    const std::size_t firstInk = rest.find_first_not_of(' ');
    std::size_t cut = Text::npos;
    for (std::size_t b = rest.find(' ', firstInk); b != Text::npos; b = rest.find(' ', b + 1)) {
      if (width(RTrim(rest.substr(0, b))) > room) break;
      cut = b;
    }
    if (cut == Text::npos) {
      // The first word alone is too wide: as many of its characters as fit,
      // at least one.
      cut = 1;
      while (cut < rest.size() && width(rest.substr(0, cut + 1)) <= room) ++cut;
    }
    pieces.push_back(RTrim(rest.substr(0, cut)));
    const std::size_t next = rest.find_first_not_of(' ', cut);
    rest = next == Text::npos ? Text() : rest.substr(next);
  }
  return pieces;
}

std::vector<ShownOverlayItem> LayOutOverlay(const std::vector<OverlayItem>& overlay, double frameWidth,
                                            double smallestPoints, const OverlayMeasure& measure) {
  std::vector<ShownOverlayItem> shown;
  shown.reserve(overlay.size());
  // Below the last title line shown so far (0: none yet).
  double titleBottom = 0;
  for (const OverlayItem& item : overlay) {
    const double points = static_cast<double>(std::max<Long>(item.fontSize, 1));
    if (item.role != OverlayItem::Role::TitleLine || item.kind != OverlayItem::Kind::Text || item.text.empty()) {
      shown.push_back({item, points});
      continue;
    }
    double size = points;
    std::vector<Text> pieces{item.text};
    const double room = frameWidth - static_cast<double>(item.x1) - 1;
    if (frameWidth > 0 && measure.width(item.text, size) > room) {
      size = FittingPoints(item.text, size, std::min(points, smallestPoints), room, measure);
      if (measure.width(item.text, size) > room)
        pieces = BreakAtBlanks(item.text, room, [&](const Text& t) { return measure.width(t, size); });
    }
    // A line keeps its own row unless the lines above it came down to it.
    double top = std::max(static_cast<double>(item.y1), titleBottom);
    for (const Text& piece : pieces) {
      ShownOverlayItem s{item, size};
      s.item.text = piece;
      s.item.y1 = s.item.y2 = static_cast<Long>(std::ceil(top));
      shown.push_back(s);
      top = static_cast<double>(s.item.y1) + measure.lineHeight(size);
    }
    titleBottom = top;
  }
  if (titleBottom == 0) return shown;

  double legendTop = std::numeric_limits<double>::infinity();
  for (const ShownOverlayItem& s : shown)
    if (s.item.role == OverlayItem::Role::Legend) legendTop = std::min(legendTop, static_cast<double>(s.item.y1));
  if (!std::isfinite(legendTop) || titleBottom <= legendTop) return shown;
  const auto down = static_cast<Long>(std::ceil(titleBottom - legendTop));
  for (ShownOverlayItem& s : shown)
    if (s.item.role == OverlayItem::Role::Legend) {
      s.item.y1 += down;
      s.item.y2 += down;
    }
  return shown;
}

}  // namespace qel::view
