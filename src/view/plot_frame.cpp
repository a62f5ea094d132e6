/*
 * Lays out and draws the frame of a plot on a PictureSurface, and supplies the scale, line, point,
 * ceiling and colour-palette helpers the plots share. PlotFrame runs in a fixed order, because
 * each step needs the one before it. It normalises the ranges, picks the automatic formats,
 * derives a tick step from each range and widens the range to whole steps. It then sets the user
 * scale with room for a legend, measures pixels and text in those units, and draws the dotted grid
 * with tick labels, the frame lines, the axes through zero and the titles. Every step runs through
 * one StepGuard, so a failure skips only that step.
 */
#include "view/plot_frame.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "numerics/format_pattern.h"
#include "numerics/vb_error.h"
#include "numerics/warning_log.h"
#include "view/qt_edge/small_text.h"

namespace qel::view {

// An axis format equal to this text is replaced in PlotFrame by a date or a number format, chosen
// from the axis range.
const char* const kAutomaticAxisFormat = "#0.0##";

namespace {

constexpr Long kGrey = RGB(100, 100, 100);
constexpr Long kTitleColour = RGB(200, 50, 100);
// Size of the plot title, which is drawn bold in kTitleColour; the other texts use the small text
// size.
constexpr double kPlotTitlePoints = 8;
// Pixels between a tick label and the frame line or title beside it.
constexpr double kLabelGapPixels = 2;
// The farthest in from the picture's edge the frame lines stand with axes of
// alike units.
constexpr double kFrameLineInPixels = 3;

// The frame goes on after a failing step: the first failure of a call passes
// silently, every further one is shown with the abort prompt.
class StepGuard {
 public:
  // One guard serves one PlotFrame call, so its failure count starts at zero on each call.
  explicit StepGuard(UserPort& port) : port_(port) {}

  template <typename F>
  void operator()(F&& step) {
    try {
      step();
    } catch (const std::exception& e) {
      // Only std::exception is caught; the second and every later failure hands its message to
      // ReportThenAbortPrompt.
      if (++failures_ > 1) ReportThenAbortPrompt(port_, e.what());
    }
  }

 private:
  UserPort& port_;
  int failures_ = 0;
};

Single ToSingle(double v) {
  // Finite values beyond the largest float throw; infinities and NaN convert without throwing.
  if (std::isfinite(v) && std::fabs(v) > 3.4028234663852886e38) throw OverflowError();
  return static_cast<Single>(v);
}

// Round(v, 3): half to even on the thousandths.
double RoundTo3(double v) { return std::nearbyint(v * 1000) / 1000; }

}  // namespace

// Starts from the power of ten at or above d / 20, then halves it until the range holds at least 5
// steps and doubles it once above 10. For example, d = 3 gives q = 0.15 and a first step of 1; 3 /
// 1 is under 5, so the step becomes 0.5. A d of zero, below zero or NaN fails at q.
Single PlotTickStep(Single d) {
  const Single q = d / 20;
  if (!(q > 0)) throw InvalidProcedureCallError();
  Single step = ToSingle(std::pow(10.0, CeilR8(std::log(static_cast<double>(q)) / 2.3025851249694824)));
  // A power of ten too small for a Single turns into 0 here.
  if (step == 0) throw DivisionByZeroError();
  while (d / step < 5) step = step / 2;
  if (d / step > 10) step = 2 * step;
  return step;
}

// Widens lo down and hi up to whole multiples of step. Rounding the quotient to thousandths first
// keeps 2.0000001 steps from being raised to 3. For example, lo = 0.13, hi = 6.9 and step 0.5 give
// 0 and 7.
void PlotRoundRange(double& lo, double& hi, Single step) {
  if (step == 0) throw DivisionByZeroError();
  const double q1 = RoundTo3(lo / static_cast<double>(step));
  const double q2 = RoundTo3(hi / static_cast<double>(step));
  lo = std::floor(q1) * static_cast<double>(step);
  hi = CeilR8(q2) * static_cast<double>(step);
}

std::vector<Single> PlotTickValues(double lo, double hi, Single step) {
  std::vector<Single> ticks;
  const Single limit = ToSingle(hi + 0.1 * static_cast<double>(step));
  Single t = ToSingle(lo);
  // The extra tenth of a step lets hi itself through despite Single rounding; kMaxTicksPerAxis
  // bounds the count.
  while (t <= limit && static_cast<int>(ticks.size()) < kMaxTicksPerAxis) {
    // A tick within a ten-thousandth of a step of zero is set to exactly 0, so its label reads 0.
    if (std::fabs(t / step) < 0.0001f) t = 0;
    ticks.push_back(t);
    const Single next = t + step;
    // Stops when adding step no longer raises t, which would otherwise loop without end.
    if (!(next > t)) break;
    t = next;
  }
  return ticks;
}

void PlotFrame(Env& env, PictureSurface& pic, double& xMin, double& xMax, double& yMin, double& yMax, Text& xFormat,
               Text& yFormat, Long pixels, Single& pixelWidth, Single& pixelHeight, const Text& plotTitle,
               const Text& xTitle, const Text& yTitle, bool keepDrawing, double legendMarginPixels) {
  // A single guard spans the whole frame, so only the first failing step of the call passes
  // silently.
  StepGuard guard(env.port);
  UserPort& port = env.port;

  auto normalise = [](double& lo, double& hi) {
    // An empty range becomes one unit wide: (5, 5) gives (5, 6).
    if (lo == hi) hi = lo + 1;
    if (lo > hi) std::swap(lo, hi);
  };
  guard([&] { normalise(xMin, xMax); });
  guard([&] { normalise(yMin, yMax); });

  // The date range of the automatic choice: 4 October 1957 to 1 January 3000.
  auto automatic = [](Text& format, double lo, double hi) {
    if (format != kAutomaticAxisFormat) return;
    format = (lo > DayNumber(1957, 10, 4) && hi < DayNumber(3000, 1, 1)) ? "dd mmm yy" : "### ##0";
  };
  guard([&] { automatic(xFormat, xMin, xMax); });
  guard([&] { automatic(yFormat, yMin, yMax); });

  pic.setFontName("MS Serif");
  pic.setFontSize(qt_edge::kSmallTextPoints);
  pic.setFontBold(false);

  Single dx = 0, dy = 0, xStep = 0, yStep = 0;
  // The steps come from the unrounded ranges. If a step fails, it stays 0 and the rounding below
  // throws, leaving that range unrounded.
  guard([&] {
    dx = ToSingle(xMax - xMin);
    xStep = PlotTickStep(dx);
  });
  guard([&] {
    dy = ToSingle(yMax - yMin);
    yStep = PlotTickStep(dy);
  });
  guard([&] {
    PlotRoundRange(xMin, xMax, xStep);
    dx = ToSingle(xMax - xMin);
  });
  guard([&] {
    PlotRoundRange(yMin, yMax, yStep);
    dy = ToSingle(yMax - yMin);
  });

  pic.clear();
  guard([&] {
    // The margin is clamped to half the picture. right extends the x range so that the plot's xMax
    // - xMin fills the remaining pixels: with a width of 600, a margin of 100 and x from 0 to 10,
    // right is 10 + 10 × 100 / 500 = 12.
    const double margin = std::clamp(legendMarginPixels, 0.0, pic.pixelWidth() / 2.0);
    const double right = xMax + (xMax - xMin) * margin / (pic.pixelWidth() - margin);
    // The top-left corner is (xMin, yMax), so the scale height is negative and y grows upward.
    PicScale(pic, xMin, yMax, right, yMin);
  });
  pic.setAutoRedraw(true);

  double a4 = 0, b4 = 0;
  guard([&] {
    // The caller gets the size of `pixels` pixels in user units; a4 and b4 are 4 points in user
    // units, the size of the axis arrowheads.
    pixelWidth = ToSingle(std::fabs(pic.pixelsToUserX(pixels)));
    pixelHeight = ToSingle(std::fabs(pic.pixelsToUserY(pixels)));
    a4 = std::fabs(pic.pointsToUserX(4));
    b4 = std::fabs(pic.pointsToUserY(4));
  });

  pic.setDrawMode(kDrawModeCopyPen);
  pic.setDrawWidth(1);
  pic.setDrawStyle(PenStyle::Dotted);
  // The complement of the background's RGB value, so a white background gives black.
  pic.setForeColor(0xFFFFFF - PictureSurface::rgbOf(pic.backColor()));

  // Absolute values, since the surface's text heights carry the sign of the negative scale height.
  auto w = [&](const Text& s) { return static_cast<Single>(std::fabs(pic.textWidth(s))); };
  auto h = [&](const Text& s) { return static_cast<Single>(std::fabs(pic.textHeight(s))); };

  // The frame lines (drawn below): the bottom one wW / 7 above ymin, the
  // left one hW / 5 right of xmin, each measured on the other axis, a pixel
  // or so in from the edge when the axes' units are alike. The tick labels
  // stand a few pixels off them, and at the edges whatever the units.
  Single hW = 0, wW = 0;
  double gapX = 0, gapY = 0, lineX = 0, lineY = 0;
  guard([&] {
    hW = h("W");
    wW = 1.1f * w("w");
    gapX = std::fabs(pic.pixelsToUserX(kLabelGapPixels));
    gapY = std::fabs(pic.pixelsToUserY(kLabelGapPixels));
    // The label offsets are hW / 5 and wW / 7, each capped at 3 pixels in user units.
    lineX = std::clamp(static_cast<double>(hW) / 5, 0.0, std::fabs(pic.pixelsToUserX(kFrameLineInPixels)));
    lineY = std::clamp(static_cast<double>(wW) / 7, 0.0, std::fabs(pic.pixelsToUserY(kFrameLineInPixels)));
  });
  const double labelsBottom = yMin + lineY + gapY;
  const double labelsLeft = xMin + lineX + gapX;

  // X ticks: labels stand just above the bottom frame line, centred on
  // their tick.
  Single lastH = 0;
  std::vector<Single> ticks;
  guard([&] { ticks = PlotTickValues(xMin, xMax, xStep); });
  // A label must start right of lastRight, which after each shown label is its right end plus half
  // its width.
  Single lastRight = static_cast<Single>(xMin);
  for (Single t : ticks) {
    guard([&] {
      const Text label = FormatPattern(port, t, xFormat, true);
      const Single lw = w(label);
      lastH = h(label);
      const Single left = t - lw / 2;
      const Single right = left + lw;
      const bool shown = left > lastRight && left > labelsLeft && right < xMax;
      if (shown) {
        // print places the text's top-left corner here, so the text sits lastH above labelsBottom.
        pic.setCurrent(left, labelsBottom + lastH);
        pic.print(label);
        lastRight = left + 1.5f * lw;
      }
      // Every tick gets a dotted grid line; under a shown label it starts at the label's top
      // instead of yMin.
      PicLine(pic, t, shown ? labelsBottom + lastH : yMin, t, yMax, kGrey);
    });
  }
  // The x title right-aligned, above the band of the tick labels; the y
  // tick labels start above both.
  double xBandTop = labelsBottom + lastH;
  if (!xTitle.empty()) {
    guard([&] {
      const double top = xBandTop + gapY + h(xTitle);
      // Right-aligned with a tenth of the title's width as its gap from xMax.
      pic.setCurrent(xMax - 1.1 * w(xTitle), top);
      pic.print(xTitle);
      xBandTop = top;
    });
  }

  pic.setDrawStyle(PenStyle::Solid);
  guard([&] { PicLine(pic, xMin + hW / 5, yMin, xMin + hW / 5, yMax, kGrey); });
  if (xMin <= 0 && 0 <= xMax) {
    guard([&] {
      // The y axis stops dy / 30 below the top, where two strokes a4 / 2 to either side and b4
      // down form the arrowhead.
      const double ty = yMax - dy / 30.0;
      PicLine(pic, 0, yMin, 0, ty, kGrey);
      PicLine(pic, 0, ty, -a4 / 2, ty - b4, kGrey);
      PicLine(pic, 0, ty, a4 / 2, ty - b4, kGrey);
    });
  }

  // Y ticks: labels left-aligned right of the left frame line, centred on
  // their tick, between the x band and the y title.
  pic.setDrawStyle(PenStyle::Dotted);
  guard([&] { ticks = PlotTickValues(yMin, yMax, yStep); });
  // Y labels must start above the x band; after each shown label the next one's bottom must clear
  // five label heights above this one's bottom.
  Single lastTop = static_cast<Single>(xBandTop + gapY);
  // Below the y title and the plot title under it (drawn last, in its own
  // font).
  double labelsTop = yMax;
  if (!yTitle.empty()) guard([&] { labelsTop = yMax - h(yTitle) - gapY; });
  if (!plotTitle.empty()) {
    guard([&] {
      // The plot title is measured in its own font, and the small font is restored right after.
      pic.setFontSize(kPlotTitlePoints);
      pic.setFontBold(true);
      labelsTop = std::min(labelsTop, yMax - hW - h(plotTitle) - gapY);
    });
    pic.setFontSize(qt_edge::kSmallTextPoints);
    pic.setFontBold(false);
  }
  for (Single t : ticks) {
    guard([&] {
      const Text label = FormatPattern(port, t, yFormat, true);
      const Single lw = w(label);
      const Single lh = h(label);
      const Single bottom = t - lh / 2;
      const Single top = bottom + 1.5f * lh;
      const bool shown = bottom > lastTop && top < yMax && t + lh / 2 < labelsTop;
      // When the label is shown, the grid line starts a tenth of the label's width past its right
      // end.
      PicLine(pic, shown ? labelsLeft + 1.1 * lw : xMin, t, xMax, t, kGrey);
      if (shown) {
        pic.setCurrent(labelsLeft, t + lh / 2);
        pic.print(label);
        lastTop = bottom + 5 * lh;
      }
    });
  }
  if (!yTitle.empty()) {
    guard([&] {
      // The y title is printed at the plot's top-left corner, above labelsTop.
      pic.setCurrent(xMin, yMax);
      pic.print(yTitle);
    });
  }

  pic.setDrawStyle(PenStyle::Solid);
  guard([&] { PicLine(pic, xMin, yMin + wW / 7, xMax, yMin + wW / 7, kGrey); });
  if (yMin <= 0 && 0 <= yMax) {
    guard([&] {
      // The x axis ends dx / 30 short of the right edge, with its arrowhead a4 long and b4 wide.
      const double tx = xMax - dx / 30.0;
      PicLine(pic, xMin, 0, tx, 0, kGrey);
      PicLine(pic, tx, 0, tx - a4, b4 / 2, kGrey);
      PicLine(pic, tx, 0, tx - a4, -b4 / 2, kGrey);
    });
  }

  if (!plotTitle.empty()) {
    guard([&] {
      pic.setFontSize(kPlotTitlePoints);
      pic.setFontBold(true);
      pic.setForeColor(kTitleColour);
      const double tw = w(plotTitle);
      const double plotWidth = xMax - xMin;
      double x = xMin;
      Text title = plotTitle;
      if (tw <= plotWidth) {
        x = (xMin + xMax - tw) / 2;
      } else {
        // Cut to what fits, with a mark that the title goes on.
        const Text more = " . . . .";
        // Counts the characters that fit, taking each as wide as the title's average: 40
        // characters 20 wide in a plot 10 wide, with a mark 2 wide, keep floor(8 × 40 / 20) = 16.
        // At least 3 characters are kept.
        const double n = std::floor((plotWidth - w(more)) * static_cast<double>(plotTitle.size()) / tw);
        title = plotTitle.substr(0, static_cast<std::size_t>(std::max(n, 3.0))) + more;
      }
      pic.setCurrent(x, yMax - hW);
      pic.print(title);
    });
  }

  pic.setDrawStyle(PenStyle::Solid);
  // The title's bold font and colour stay on the surface after return.
  pic.setAutoRedraw(keepDrawing);
}

// (x1, y1) is the upper-left corner and (x2, y2) the lower-right, so y1 above y2 gives a negative
// height.
void PicScale(PictureSurface& pic, double x1, double y1, double x2, double y2) {
  pic.setScale(x1, y1, x2 - x1, y2 - y1);
}

// Coordinates pass through Single precision and the colour through CLng before drawing.
void PicLine(PictureSurface& pic, double x1, double y1, double x2, double y2, double colour) {
  pic.line(static_cast<Single>(x1), static_cast<Single>(y1), static_cast<Single>(x2), static_cast<Single>(y2),
           CLng(colour));
}

void PicPSet(PictureSurface& pic, double x, double y, double colour) {
  pic.pset(static_cast<Single>(x), static_cast<Single>(y), CLng(colour));
}

// For example, 2.3 gives 3 and -2.3 gives -2; whole values are returned unchanged.
double CeilR8(double x) {
  const double f = std::floor(x);
  return f == x ? f : f + 1;
}

// Splits [lo, hi] into five equal parts, each a linear ramp: magenta, blue, cyan, green, yellow,
// red. hi is raised to lo + 1 when equal, and is written back.
void ValueToRGB(double value, double& red, double& green, double& blue, double& alpha, double lo, double& hi) {
  if (lo == hi) hi = lo + 1;
  double f = value;
  // Pulling the value just inside the range keeps 5t below 5, so k stays within 0 to 4.
  if (f >= hi) f = hi * 0.99999999;
  if (f <= lo) f = lo * 1.00000001;
  const double t = std::fabs((f - lo) / (hi - lo));
  // For example, 640 in 0 to 1279 gives 5t of about 2.502, so k = 2 and u = 0.502, a colour
  // halfway from cyan to green.
  const double k = std::floor(5 * t);
  const double u = 5 * t - k;
  if (k == 0) {
    red = 1 - u, green = 0, blue = 1;
  } else if (k == 1) {
    red = 0, green = u, blue = 1;
  } else if (k == 2) {
    red = 0, green = 1, blue = 1 - u;
  } else if (k == 3) {
    red = u, green = 1, blue = 0;
  } else if (k == 4) {
    red = 1, green = 1 - u, blue = 0;
  }
  alpha = 1;
}

VbArray<Long, 1> ColorPalette(Long n) {
  if (n < 1) throw SubscriptError();
  // Indexed from 0 to n - 1; sizes without a case below are returned unfilled.
  VbArray<Long, 1> p({0, n - 1});
  auto ramp = [&](Long first, auto colourOf) {
    for (int j = 0; j < 256; ++j) p(first + j) = colourOf(j);
  };
  switch (n) {
    case 2:
      p(0) = 0xFFFFFF;
      p(1) = 0x808080;
      break;
    case 16:
    case 256: {
      // n / 2 is whole-number division. Red rises and blue falls with the square root of i, while
      // green peaks at 255 on the two middle entries (i = 7 and 8 for 16).
      const double m = n - 1, q = n / 2 - 1;
      for (Long i = 0; i < n; ++i) {
        const double r = 255 * std::sqrt(static_cast<double>(i)) / std::sqrt(m);
        const double g =
            i < n / 2 ? 255 * std::sqrt(static_cast<double>(i)) / std::sqrt(q) : 255 * std::sqrt(m - i) / std::sqrt(q);
        const double b = 255 * (1 - std::sqrt(static_cast<double>(i)) / std::sqrt(m));
        p(i) = CLng(r) + 256 * CLng(g) + 65536 * CLng(b);
      }
      break;
    }
    // Each index from 0 to 1279 goes through ValueToRGB over 0 to 1279, so index 0 is magenta and
    // 1279 red.
    case 1280:
      for (Long i = 0; i < n; ++i) {
        double r = 0, g = 0, b = 0, a = 0, hi = 1279;
        ValueToRGB(i, r, g, b, a, 0, hi);
        p(i) = CLng(255 * r) + 256 * CLng(255 * g) + 65536 * CLng(255 * b);
      }
      break;
    case 1281:
      // Five ramps of 256 colours along the same magenta-to-red route, written as exact steps.
      ramp(0, [](int j) { return RGB(255 - j, 0, 255); });
      ramp(256, [](int j) { return RGB(0, j, 255); });
      ramp(512, [](int j) { return RGB(0, 255, 255 - j); });
      ramp(768, [](int j) { return RGB(j, 255, 0); });
      ramp(1024, [](int j) { return RGB(255, 255 - j, 0); });
      break;
    case 1792:
      // Seven ramps of 256 colours: white to magenta, on to red, then down to black.
      ramp(0, [](int j) { return RGB(255, 255 - j, 255); });
      ramp(256, [](int j) { return RGB(255 - j, 0, 255); });
      ramp(512, [](int j) { return RGB(0, j, 255); });
      ramp(768, [](int j) { return RGB(0, 255, 255 - j); });
      ramp(1024, [](int j) { return RGB(j, 255, 0); });
      ramp(1280, [](int j) { return RGB(255, 255 - j, 0); });
      ramp(1536, [](int j) { return RGB(255 - j, 0, 0); });
      break;
    default:
      break;
  }
  return p;
}

}  // namespace qel::view
