#include "view/level_lines.h"

#include <charconv>
#include <cmath>
#include <exception>

#include "numerics/format_pattern.h"
#include "numerics/number_format.h"
#include "numerics/number_picture.h"
#include "numerics/vb_error.h"
#include "view/plot_frame.h"

namespace qel::view {

namespace {

constexpr Long kPaletteSize = 1280;

// A failing step is skipped; the plot goes on with the next one.
template <typename F>
void Skipping(F&& step) {
  try {
    step();
  } catch (const std::exception&) {
  }
}

// a / b, failing as the run-time division does (0 / 0 overflows).
double Divide(double a, double b) {
  if (b == 0) throw a == 0 ? OverflowError() : DivisionByZeroError();
  return a / b;
}

// A FormatSig text read back with the decimal mark it was written with.
double ReadFormatSig(Env& env, const Text& shown) {
  Text t;
  const Text mark = env.state.excelDecimalComma == 1 ? LocaleDecimalMark(env.port) : Text(".");
  for (std::size_t i = 0; i < shown.size(); ++i) {
    if (shown.compare(i, mark.size(), mark) == 0) {
      t += '.';
      i += mark.size() - 1;
    } else if (shown[i] != ' ') {
      t += shown[i];
    }
  }
  double v = 0;
  const char* first = t.data();
  if (!t.empty() && t[0] == '+') ++first;
  const auto r = std::from_chars(first, t.data() + t.size(), v);
  if (r.ec != std::errc() || r.ptr != t.data() + t.size()) throw TypeMismatchError();
  return v;
}

// The label of a level's value v: the pattern between 0.001 and 10000, else
// FormatSig with 3 digits and the pattern's unit; extra more digits in both.
Text LevelLabel(Env& env, double v, const Text& LabelFormat, int extra) {
  if (v >= 10000 || v <= 0.001) {
    // The unit after the pattern's last digit place.
    const std::size_t lastHash = LabelFormat.rfind('#');
    const Text tail = lastHash == Text::npos ? LabelFormat : LabelFormat.substr(lastHash + 1);
    return FormatSig(env, v, 3 + extra) + " " + tail;
  }
  Text pattern = LabelFormat;
  const std::size_t lastHash = pattern.rfind('#');
  if (extra > 0 && lastHash != Text::npos) {
    const std::size_t point = pattern.rfind('.', lastHash);
    const Text more = (point == Text::npos ? Text(".") : Text()) + Text(static_cast<std::size_t>(extra), '#');
    pattern.insert(lastHash + 1, more);
  }
  return FormatPattern(env.port, v, pattern);
}

// Whether two labels of the legend read the same (blank ones aside).
bool LabelsRepeat(const VbArray<Text, 1>& labels) {
  for (int i = labels.lbound(); i <= labels.ubound(); ++i)
    for (int j = i + 1; j <= labels.ubound(); ++j)
      if (!labels(i).empty() && labels(i) == labels(j)) return true;
  return false;
}

// More digits than a Double holds tell nothing more apart.
constexpr int kMostExtraDigits = 15;

void PrintNothingToDraw(PictureSurface& pic, double xMin, double xMax, double yMin, double yMax) {
  const Long savedColour = pic.foreColor();
  pic.setForeColor(RGB(0, 0, 0));
  const double w = pic.textWidth(kNothingToDraw);
  const double h = pic.textHeight(kNothingToDraw);  // signed as the scale
  pic.setCurrent((xMin + xMax) / 2 - w / 2, (yMin + yMax) / 2 - h / 2);
  pic.print(kNothingToDraw);
  pic.setForeColor(savedColour);
}

}  // namespace

Variant FormatSigV(Env& env, const Variant& value, const Variant& digits) {
  return Variant(FormatSig(env, value.toDouble(), digits.toDouble()));
}

void MinMax2D(const VbArray<double, 1>& XGrid, const VbArray<double, 1>& YGrid, const VbArray<double, 2>& ZGrid,
              double& ZMin, double& ZMax) {
  ZMin = ZGrid(1, 1);
  ZMax = ZGrid(1, 1);
  const int nx = XGrid.ubound() - XGrid.lbound() + 1;
  const int ny = YGrid.ubound() - YGrid.lbound() + 1;
  for (int i = 1; i <= nx; ++i) {
    for (int j = 1; j <= ny; ++j) {
      const double z = ZGrid(i, j);
      if (z < ZMin) ZMin = z;
      if (z > ZMax) ZMax = z;
    }
  }
}

VbArray<LevelRec, 1> LevelLineLevels(Env& env, double ZMin, double ZMax, double LevelCount,
                                     const VbArray<Long, 1>& Palette, const Text& LabelFormat, double logScale) {
  VbArray<LevelRec, 1> levels;
  Long n = 0;
  Skipping([&] {
    n = CLng(LevelCount);
    if (n < 1) throw SubscriptError();
    levels.redim({1, n});
  });
  if (!levels.dimensioned()) return levels;
  // The value a label shows: the level itself, or the power of ten it is
  // the logarithm of.
  const auto labelValue = [&](const LevelRec& level) {
    return logScale >= 1 ? std::pow(10.0, level.LevelValue) : level.LevelValue;
  };

  for (Long i = 1; i <= n; ++i) {
    LevelRec& level = levels(i);
    Skipping([&] {
      const double v = ZMin + Divide((ZMax - ZMin) * (i - 1), n - 1);
      level.LevelValue = ReadFormatSig(env, FormatSigV(env, v, 3).toText());
    });
    Skipping([&] { level.LineColor = Palette(CLng(Divide(i - 1, n - 1) * 1279)); });
    level.LineWidth = 1;
    Skipping([&] { level.LabelText = LevelLabel(env, labelValue(level), LabelFormat, 0); });
    level.LabelColor = level.LineColor;
    level.LabelFontSize = 7;
  }

  // Different levels must not read the same: when two labels do, every
  // label of the legend takes the fewest extra digits that tell them apart.
  VbArray<Text, 1> labels({1, n});
  for (Long i = 1; i <= n; ++i) labels(i) = levels(i).LabelText;
  for (int extra = 1; extra <= kMostExtraDigits && LabelsRepeat(labels); ++extra) {
    VbArray<Text, 1> longer({1, n});
    for (Long i = 1; i <= n; ++i)
      if (!levels(i).LabelText.empty())
        Skipping([&] { longer(i) = LevelLabel(env, labelValue(levels(i)), LabelFormat, extra); });
    if (LabelsRepeat(longer)) continue;
    for (Long i = 1; i <= n; ++i) levels(i).LabelText = longer(i);
    break;
  }
  return levels;
}

void LevelLines(Env& env, PictureSurface& Pic, const VbArray<double, 1>& X, const VbArray<double, 1>& Y,
                const VbArray<double, 2>& Z, double LevelCount, double MinFactor, double MaxFactor, const Text& XTitle,
                const Text& YTitle, const Text& PlotTitle, double Transpose, const Text& LabelFormat, double logScale) {
  VbArray<double, 1> XGrid, YGrid;
  VbArray<double, 2> ZGrid;
  Text hTitle = XTitle, vTitle = YTitle;
  Skipping([&] {
    if (Transpose == 0) {
      XGrid = X;
      YGrid = Y;
      ZGrid = Z;
    } else {
      XGrid = Y;
      YGrid = X;
      ZGrid.redim({Y.lbound(), Y.ubound()}, {X.lbound(), X.ubound()});
      for (int i = Y.lbound(); i <= Y.ubound(); ++i)
        for (int j = X.lbound(); j <= X.ubound(); ++j) ZGrid(i, j) = Z(j, i);
      hTitle = YTitle;
      vTitle = XTitle;
    }
  });

  VbArray<Long, 1> Palette;
  Skipping([&] { Palette = ColorPalette(kPaletteSize); });

  double ZMin = 0, ZMax = 0;
  bool ranged = false;
  Skipping([&] {
    MinMax2D(XGrid, YGrid, ZGrid, ZMin, ZMax);
    ranged = true;
  });
  // A quantity that is 0 on every cell has no level to trace: the frame
  // says so in one line, in its middle.
  const bool nothing = ranged && ZMin == 0 && ZMax == 0;

  // The levels come before the frame, which keeps a margin for their legend.
  VbArray<LevelRec, 1> levels;
  double legendMargin = 0;
  if (!nothing) {
    const double lo = ZMin * MinFactor, hi = ZMax * MaxFactor;
    if (lo < hi) {
      ZMin = lo;
      ZMax = hi;
    } else if (hi < ZMin) {
      if (lo < ZMax) ZMin = lo;
    } else if (lo > ZMax) {
      if (hi > ZMin) ZMax = hi;
    }
    levels = LevelLineLevels(env, ZMin, ZMax, LevelCount, Palette, LabelFormat, logScale);
    Skipping([&] { legendMargin = LegendColumnPixels(Pic, levels); });
  }

  double xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  bool framed = false;
  Skipping([&] {
    xMin = XGrid(1), xMax = XGrid(XGrid.ubound());
    yMin = YGrid(1), yMax = YGrid(YGrid.ubound());
    Text xFormat, yFormat;
    Single pixelWidth = 0, pixelHeight = 0;
    PlotFrame(env, Pic, xMin, xMax, yMin, yMax, xFormat, yFormat, 1, pixelWidth, pixelHeight, PlotTitle, hTitle, vTitle,
              true, legendMargin);
    framed = true;
  });

  if (nothing) {
    if (framed) Skipping([&] { PrintNothingToDraw(Pic, xMin, xMax, yMin, yMax); });
    env.port.pumpEvents();
    return;
  }

  // The caller shows nothing of a tracing failure: the frame stays.
  Text errText;
  CONREC(Pic, XGrid, YGrid, ZGrid, levels, errText, 0);

  env.port.pumpEvents();
}

void DrawLevelLineRequest(Env& env, PictureSurface& pic, const LevelLineRequest& request) {
  LevelLines(env, pic, request.X, request.Y, request.Z, 10, 1.0, 1.0, request.xTitle, request.yTitle, request.title, 0,
             request.labelPicture, request.logScale);
}

}  // namespace qel::view
