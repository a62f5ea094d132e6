// The scene normalisation: new view data measured and rescaled to the scene
// size before their first frame, and the fallback point file that fills an
// empty point series.
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "view/scene/point_decimal.h"
#include "numerics/warning_log.h"
#include "view/scene/class_gl.h"

namespace qel::view {

namespace {

// One data line of the fallback point file.
struct PointLine {
  Single value = 0;
  Single x = 0, y = 0, z = 0;
  int flag = -1;  // 1, 0, or -1 to keep the column as it was
};

std::vector<Text> Split(const Text& s, char separator) {
  std::vector<Text> parts(1);
  for (char ch : s) {
    if (ch == separator)
      parts.emplace_back();
    else
      parts.back() += ch;
  }
  return parts;
}

// Field 1 is written in the user's locale: its decimal separator becomes a
// point before the point-decimal reading.
Single LocaleNumber(const Text& field, const Text& decimal) {
  Text t = field;
  if (!decimal.empty() && decimal != ".") {
    const auto at = t.find(decimal);
    if (at != Text::npos) t.replace(at, decimal.size(), ".");
  }
  return static_cast<Single>(PointDecimal(t));
}

// The data lines after the three header lines, at most maxLines of them.
// Lines end with CR LF, a lone CR or a lone LF. Missing fields read as 0.
// Returns false when the file cannot be read.
bool ReadPointFile(const std::filesystem::path& path, const Text& decimal, std::size_t maxLines,
                   std::vector<PointLine>& lines, bool& cut) {
  std::ifstream in(path, std::ios::binary);
  if (path.empty() || !in) return false;
  const Text all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<Text> raw;
  Text current;
  bool open = false;
  for (std::size_t k = 0; k < all.size(); ++k) {
    const char ch = all[k];
    if (ch == '\r' || ch == '\n') {
      if (ch == '\r' && k + 1 < all.size() && all[k + 1] == '\n') ++k;
      raw.push_back(current);
      current.clear();
      open = false;
    } else {
      current += ch;
      open = true;
    }
  }
  if (open) raw.push_back(current);
  cut = false;
  for (std::size_t k = 3; k < raw.size(); ++k) {
    if (lines.size() == maxLines) {
      cut = true;
      break;
    }
    const Text& line = raw[k];
    const std::vector<Text> fields = Split(line, '\t');
    PointLine p;
    p.value = LocaleNumber(fields[0], decimal);
    auto field = [&](std::size_t n) {
      return n < fields.size() ? static_cast<Single>(PointDecimal(fields[n]) / 1000) : 0.0f;
    };
    p.x = field(4);
    p.y = field(5);
    p.z = field(6);
    if (!line.empty()) {
      const char last = line.back();
      if (last == 'S' || last == '1') p.flag = 1;
      if (last == 'E' || last == '0') p.flag = 0;
    }
    lines.push_back(p);
  }
  return true;
}

// The turning primitive's and the automatically rotating primitives' cell
// centres, every step, by the factor that moved the point rows they replace
// (the hand-over copies them per plot, so each copy is scaled with its rows;
// the last listed primitive too).
void ScaleTurningCentres(ViewState& v, double f) {
  const auto scale = [f](VbArray<Single, 4>& centres) {
    if (!centres.dimensioned()) return;
    for (Long s = centres.lbound(1); s <= centres.ubound(1); ++s)
      for (Long a = centres.lbound(2); a <= centres.ubound(2); ++a)
        for (Long b = centres.lbound(3); b <= centres.ubound(3); ++b)
          for (int c = 1; c <= 3; ++c) centres(s, a, b, c) = static_cast<Single>(centres(s, a, b, c) * f);
  };
  scale(v.turning.centres);
  for (ViewState::AutoRotated& r : v.autoRotated) scale(r.centres);
}

}  // namespace

void ClassGl::Reset() {
  ViewState& v = view_;
  const bool engineData = v.flagEngineData == 1;
  const auto included = [&](Long r) { return engineData || v.plotPoints(r, 4) != -1; };
  const auto rowsOf = [&](Long count, Long lastRow) { return std::min(count, lastRow); };

  if (opt_.ResetDone != 1) {
    // Event series: its flags scanned, or read from the fallback file.
    const Text decimal = port_.localeSeparators().decimal;
    const auto maxLines = static_cast<std::size_t>(v.lastRow()) + 1;
    const auto readFile = [&](std::vector<PointLine>& lines) {
      bool cut = false;
      const bool read = ReadPointFile(FallbackPointFile, decimal, maxLines, lines, cut);
      if (cut)
        port_.prependWarning("_Fallback point file " + FallbackPointFile.string() + ": only its first " +
                             std::to_string(maxLines) + " points are shown");
      return read;
    };
    if (v.nbEventPoints != 0) {
      EventFlagColumn = 1;
      bool zero = false, one = false;
      for (Long r = 0; r <= rowsOf(v.nbEventPoints, v.eventPoints.ubound(1)); ++r) {
        zero = zero || v.eventPoints(r, 1) == 0;
        one = one || v.eventPoints(r, 1) == 1;
        if (zero && one) EventFlagColumn = 0;
      }
    } else {
      std::vector<PointLine> lines;
      if (readFile(lines)) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
          const auto r = static_cast<Long>(k);
          v.eventPoints(r, 0) = lines[k].value;
          if (lines[k].flag >= 0) v.eventPoints(r, 1) = static_cast<Single>(lines[k].flag);
        }
        v.nbEventPoints = std::max<Long>(static_cast<Long>(lines.size()) - 1, 0);
      } else {
        v.nbEventPoints = 0;
        v.eventPoints(0, 0) = 0;
      }
    }
    // Plot series.
    if (v.nbPlotPoints == 0) {
      std::vector<PointLine> lines;
      if (readFile(lines)) {
        for (std::size_t k = 0; k < lines.size(); ++k) {
          const auto r = static_cast<Long>(k);
          v.plotPoints(r, 0) = lines[k].value;
          v.plotPoints(r, 1) = lines[k].x;
          v.plotPoints(r, 2) = lines[k].y;
          v.plotPoints(r, 3) = lines[k].z;
        }
        v.nbPlotPoints = std::max<Long>(static_cast<Long>(lines.size()) - 1, 0);
      } else {
        v.nbPlotPoints = 0;
        v.plotPoints(0, 0) = 0;
      }
    }

    // Extent and per-axis bounds of the included rows 0 .. count.
    const Long lastPlot = rowsOf(v.nbPlotPoints, v.lastRow());
    bool any = false;
    RRMAXAXES = RRMINAXES = 0;
    for (int i = 1; i <= 3; ++i) AxesTable[i] = AxisScaleRec{};
    for (Long r = 0; r <= lastPlot; ++r) {
      if (!included(r)) continue;
      const double x = v.plotPoints(r, 1), y = v.plotPoints(r, 2), z = v.plotPoints(r, 3);
      const double d = std::sqrt(x * x + y * y + z * z);
      if (!any) {
        RRMAXAXES = RRMINAXES = d;
        for (int i = 1; i <= 3; ++i) AxesTable[i].Min = AxesTable[i].Max = v.plotPoints(r, i);
        any = true;
        continue;
      }
      RRMAXAXES = std::max(RRMAXAXES, d);
      RRMINAXES = std::min(RRMINAXES, d);
      for (int i = 1; i <= 3; ++i) {
        AxesTable[i].Max = std::max<double>(AxesTable[i].Max, v.plotPoints(r, i));
        AxesTable[i].Min = std::min<double>(AxesTable[i].Min, v.plotPoints(r, i));
      }
    }
    if (RRMAXAXES == 0) RRMAXAXES = SceneSize;
    if (RRMAXAXES == RRMINAXES) RRMINAXES = 0;
    opt_.SceneExtent = RRMAXAXES;
    opt_.ResetDone = 1;
    InverseExtent = 1 / RRMAXAXES;
    const double R0 = RRMAXAXES;

    for (int i = 1; i <= 3; ++i) {
      AxisScaleRec& a = AxesTable[i];
      a.Range = a.Max - a.Min;
      a.Scale = a.Range != 0 ? SceneSize / a.Range : SceneSize;
      a.Offset = -a.Min;
      // The origin lies within the span widened by one span each side: the
      // axis is scaled, not shifted.
      if (a.Min <= a.Range && a.Max >= -a.Range) a.Offset = 0;
    }

    // The line rows of a run, and the vector rows at their end hidden once
    // per hand-over (a second preparation of the same data keeps the cells).
    const auto lineRows = [&](auto&& rescale) {
      if (!engineData) return;
      const Long lastLine = rowsOf(v.nbLinePoints, v.lastRow());
      for (Long r = 0; r <= lastLine; ++r)
        for (int j = 0; j <= 2; ++j) v.linePoints(r, j) = static_cast<Single>(rescale(j, v.linePoints(r, j)));
      if (v.vectorRowsToHide) {
        v.nbLinePoints = std::max<Long>(v.nbLinePoints - v.plotVectorsNb, 0);
        v.vectorRowsToHide = false;
      }
      v.currIndexI = v.nbLinePoints;
    };
    const auto rescalePoints = [&](auto&& rescale) {
      double m = 0;
      for (Long r = 0; r <= lastPlot; ++r) {
        for (int i = 1; i <= 3; ++i) v.plotPoints(r, i) = static_cast<Single>(rescale(i - 1, v.plotPoints(r, i)));
        const double x = v.plotPoints(r, 1), y = v.plotPoints(r, 2), z = v.plotPoints(r, 3);
        m = std::max(m, std::sqrt(x * x + y * y + z * z));
      }
      return m;
    };

    if (v.globalScale == 1.0) {
      // Each axis on its own. GlobalScale stays 1: the satellite and the Sun
      // keep their size (nothing gives this branch a scale of its own).
      const auto perAxis = [&](int j, double c) { return (c + AxesTable[j + 1].Offset) * AxesTable[j + 1].Scale; };
      const double m = rescalePoints(perAxis);
      lineRows(perAxis);
      RRMAXAXES = m != 0 ? m : SceneSize;
      InverseExtent = 1 / RRMAXAXES;
    } else {
      // Uniformly, the farthest included point at the scene size.
      const double f = SceneSize / R0;
      const auto uniform = [&](int, double c) { return c * f; };
      const double m = rescalePoints(uniform);
      lineRows(uniform);
      if (engineData) ScaleTurningCentres(v, f);
      RRMAXAXES = m;
      if (RRMAXAXES == 0) {
        RRMAXAXES = SceneSize;
        const Text message = "error Reset  RRMAXAXES = 0 Then RRMAXAXES = Scale80";
        // No box opens while painting: a frame's preparation leaves it for
        // the end of the frame.
        if (painting_)
          PendingResetMessage = message;
        else
          ReportThenAbortPrompt(port_, message);
      }
      InverseExtent = 1 / RRMAXAXES;
      v.globalScale *= f;
    }
    // New data: the turning primitive's mean values are written again.
    MeanDataDone = 0;
    ++dataGeneration_;
  }

  // The light follows the size of the scene.
  const auto k = static_cast<Single>(RRMAXAXES * 0.01);
  GlLight& light = glx_.Light1();
  light.colourTerms[2] = {0, 1, 1, 1};
  light.colourTerms[1] = {1, 0, 1, 1};
  light.colourTerms[0] = {1, 1, 0, 1};
  light.position = {10 * k, 30 * k, 150 * k};
  light.on = true;

  PlotIndexHigh = 0;
  PlotCycleIndex = 0;
  UpdateTimerInterval = TimerInterval;
}

}  // namespace qel::view
