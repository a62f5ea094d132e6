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

// The title lines' blanks: the plain one and the no-break space (the volume
// report's lines hold no other).
bool IsBlank(char c) { return c == ' ' || c == kNbsp; }

std::size_t FirstInk(const Text& t, std::size_t from) {
  if (from == Text::npos) return Text::npos;
  for (std::size_t k = from; k < t.size(); ++k)
    if (!IsBlank(t[k])) return k;
  return Text::npos;
}

std::size_t NextBlank(const Text& t, std::size_t from) {
  if (from == Text::npos) return Text::npos;
  for (std::size_t k = from; k < t.size(); ++k)
    if (IsBlank(t[k])) return k;
  return Text::npos;
}

Text TrimBlanksRight(Text t) {
  while (!t.empty() && IsBlank(t.back())) t.pop_back();
  return t;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The longest unit kept with its number ("(m-2)", "W/m\xB2").
constexpr std::size_t kLongestUnit = 6;

// Whether the blanks at b stand between a number (its last character a
// digit, or a digit and the point: "901.E+21", "0.") and its unit: a short
// word that starts with a letter, a sign of its own (\xB5, \xB0) or an
// opening bracket.
bool BindsNumberToUnit(const Text& t, std::size_t b) {
  if (b == 0) return false;
  const char last = t[b - 1];
  const bool number = IsDigit(last) || (last == '.' && b >= 2 && IsDigit(t[b - 2]));
  if (!number) return false;
  const std::size_t start = FirstInk(t, b);
  if (start == Text::npos) return false;
  const auto first = static_cast<unsigned char>(t[start]);
  const bool unitStart = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '(' ||
                         (first >= 0x80 && t[start] != kNbsp);
  const std::size_t end = NextBlank(t, start);
  const std::size_t length = (end == Text::npos ? t.size() : end) - start;
  return unitStart && length <= kLongestUnit;
}

bool IsTitleText(const OverlayItem& item) {
  return item.role == OverlayItem::Role::TitleLine && item.kind == OverlayItem::Kind::Text && !item.text.empty();
}

double DesignPoints(const OverlayItem& item) { return static_cast<double>(std::max<Long>(item.fontSize, 1)); }

// The room of a title line: from where it starts to the frame's edge.
double RoomOf(const OverlayItem& item, double frameWidth) { return frameWidth - static_cast<double>(item.x1) - 1; }

// The one size of the title's lines: the smallest any of them needs to fit
// its room, so that a shrunk line is never shown beside larger ones.
double TitleSize(const std::vector<OverlayItem>& overlay, double frameWidth, double smallestPoints,
                 const OverlayMeasure& m) {
  double size = std::numeric_limits<double>::infinity();
  for (const OverlayItem& item : overlay) {
    if (!IsTitleText(item)) continue;
    const double points = DesignPoints(item);
    const double room = RoomOf(item, frameWidth);
    const bool tooWide = frameWidth > 0 && m.width(item.text, points) > room;
    size = std::min(size, tooWide ? FittingPoints(item.text, points, std::min(points, smallestPoints), room, m)
                                  : points);
  }
  return size;
}

}  // namespace

std::vector<Text> BreakAtBlanks(const Text& text, double room, double nextRoom,
                                const std::function<double(const Text&)>& width) {
  std::vector<Text> pieces;
  Text rest = text;
  double fit = room;
  while (!rest.empty()) {
    if (width(rest) <= fit) {
      pieces.push_back(rest);
      break;
    }
    // The longest start that ends before a blank and fits (a start of
    // blanks alone is no piece); the widths grow with the length. A break
    // between a number and its unit is taken only when no other fits.
    const std::size_t firstInk = FirstInk(rest, 0);
    if (firstInk == Text::npos) break;
    std::size_t cut = Text::npos, bound = Text::npos;
    for (std::size_t b = NextBlank(rest, firstInk); b != Text::npos; b = NextBlank(rest, FirstInk(rest, b))) {
      if (width(rest.substr(0, b)) > fit) break;
      (BindsNumberToUnit(rest, b) ? bound : cut) = b;
    }
    if (cut == Text::npos) cut = bound;
    if (cut == Text::npos) {
      // The first word alone is too wide: as many of its characters as fit,
      // at least one (after the blanks that lead the text).
      cut = firstInk + 1;
      while (cut < rest.size() && width(rest.substr(0, cut + 1)) <= fit) ++cut;
    }
    pieces.push_back(TrimBlanksRight(rest.substr(0, cut)));
    const std::size_t next = FirstInk(rest, cut);
    rest = next == Text::npos ? Text() : rest.substr(next);
    fit = nextRoom;
  }
  return pieces;
}

std::vector<ShownOverlayItem> LayOutOverlay(const std::vector<OverlayItem>& overlay, double frameWidth,
                                            double smallestPoints, const OverlayMeasure& measure) {
  std::vector<ShownOverlayItem> shown;
  shown.reserve(overlay.size());
  const double titleSize = TitleSize(overlay, frameWidth, smallestPoints, measure);
  // Below the last title line shown so far (0: none yet).
  double titleBottom = 0;
  for (const OverlayItem& item : overlay) {
    const double points = DesignPoints(item);
    if (!IsTitleText(item)) {
      shown.push_back({item, points});
      continue;
    }
    const double size = std::min(points, titleSize);
    std::vector<Text> pieces{item.text};
    Long indent = 0;
    const double room = RoomOf(item, frameWidth);
    if (frameWidth > 0 && measure.width(item.text, size) > room) {
      // The further lines start where the line's text starts (a blank in
      // at least): at the frame's very edge a glyph's overhang is cut.
      const std::size_t ink = FirstInk(item.text, 0);
      const Text lead = ink == 0 || ink == Text::npos ? Text(" ") : item.text.substr(0, ink);
      indent = static_cast<Long>(std::ceil(measure.width(lead, size)));
      pieces = BreakAtBlanks(item.text, room, room - static_cast<double>(indent),
                             [&](const Text& t) { return measure.width(t, size); });
    }
    // A line keeps its own row unless the lines above it came down to it.
    double top = std::max(static_cast<double>(item.y1), titleBottom);
    for (const Text& piece : pieces) {
      ShownOverlayItem s{item, size};
      s.item.text = piece;
      if (&piece != &pieces.front()) s.item.x1 = s.item.x2 = item.x1 + indent;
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
