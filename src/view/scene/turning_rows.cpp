// The turning primitive in the point rows: a rotation step's values
// normalised on the step's own range, and a primitive's cells moved to
// where a step put them.
#include <GL/gl.h>

#include <algorithm>
#include <array>

#include "view/data/colour_scale.h"
#include "view/scene/class_gl.h"
#include "view/scene/scene_arrays.h"

namespace qel::view {

void ClassGl::writeStepValues(Long s) {
  ViewState& v = view_;
  const ViewState::TurningSteps& t = v.turning;
  // A step at which the primitive received nothing has no range of its own:
  // it is shown on the case's.
  if (t.hasExtremes(s)) {
    StepMin = t.extremes(s, 1);
    StepMax = t.extremes(s, 2);
  } else {
    StepMin = v.scaleMin2;
    StepMax = v.scaleMax2;
  }
  Long w = t.firstRow;
  const Long last = v.lastRow();
  for (Long i = 1; i <= t.nx; ++i)
    for (Long j = 1; j <= t.ny && w <= last; ++j, ++w) {
      const double value = t.values(s, i, j);
      v.plotPoints(w, 0) =
          static_cast<Single>(StepMin != StepMax ? (value - StepMin) / (StepMax - StepMin) : value);
    }
  refreshPointRows(t.firstRow, w - 1);
  // Each cell's offset point shows what its cell shows.
  const auto [offsetFirst, offsetLast] = v.copyValuesToOffsetRows(t.firstRow, w - 1);
  refreshPointRows(offsetFirst, offsetLast);
  // The primitive's cells take the new colours from the next frame on.
  arrays_->cells.recolour(t.firstRow, w - 1, [&](long row) {
    double maximum = 1;
    const ScaleColour c =
        ColorScale(v.plotPoints(row, 0), 0, maximum, 0, opt_.ColorScaleMode, opt_.choice().logScale());
    return std::array<float, 4>{static_cast<float>(c.red), static_cast<float>(c.green), static_cast<float>(c.blue),
                                static_cast<float>(c.alpha)};
  });
}

void ClassGl::moveToStep(Long k, Long s) {
  ViewState& v = view_;
  const bool turning = k == 0;
  const VbArray<Single, 4>& centres = turning ? v.turning.centres : v.autoRotated[static_cast<std::size_t>(k - 1)].centres;
  const Long first = turning ? v.turning.firstRow : v.autoRotated[static_cast<std::size_t>(k - 1)].firstRow;
  const Long nx = turning ? v.turning.nx : v.autoRotated[static_cast<std::size_t>(k - 1)].nx;
  const Long ny = turning ? v.turning.ny : v.autoRotated[static_cast<std::size_t>(k - 1)].ny;
  Long w = first;
  const Long last = v.lastRow();
  for (Long a = 1; a <= nx; ++a)
    for (Long b = 1; b <= ny && w <= last; ++b, ++w) {
      for (int c = 1; c <= 3; ++c) v.plotPoints(w, c) = centres(s, a, b, c);
      v.plotPoints(w, 4) = -1;
    }
  refreshPointRows(first, w - 1);
}

void ClassGl::refreshPointRows(Long first, Long last) {
  SceneArrays& a = *arrays_;
  const auto rows = static_cast<Long>(a.pointXyz.size() / 3);
  for (Long r = std::max<Long>(first, 0); r <= std::min(last, rows - 1); ++r) {
    const auto k = static_cast<std::size_t>(r);
    for (int c = 0; c < 3; ++c) a.pointXyz[3 * k + c] = view_.plotPoints(r, c + 1);
    double maximum = 1;
    const ScaleColour c =
        ColorScale(view_.plotPoints(r, 0), 0, maximum, 0, opt_.ColorScaleMode, opt_.choice().logScale());
    a.pointRgba[4 * k + 0] = static_cast<float>(c.red);
    a.pointRgba[4 * k + 1] = static_cast<float>(c.green);
    a.pointRgba[4 * k + 2] = static_cast<float>(c.blue);
    a.pointRgba[4 * k + 3] = static_cast<float>(c.alpha);
  }
}

}  // namespace qel::view
