// The point rows of data that did not come from a run (a time series): the
// colour of each row from the event series, the rows that break the line
// strip and the rows drawn as a single point too.
#include <GL/gl.h>

#include <cmath>

#include "view/scene/class_gl.h"

namespace qel::view {

void ClassGl::eventSearch(double value) {
  if (EventFlagColumn == 1) return;
  const ViewState& v = view_;
  const Long last = std::min(v.nbEventPoints - 2, v.eventPoints.ubound(1));
  Long j = 0;
  for (;;) {
    if (value < v.eventPoints(j, 0)) {
      if (j > 0) --j;
      break;
    }
    ++j;
    if (j > last) break;
  }
  EventIndex = j;
}

void ClassGl::chooseEventColour() const {
  const auto& c = opt_.Colour;
  // The event values are Singles: 0.1 is their 0.1.
  const int base = static_cast<Single>(EventValue) <= 0.1f ? 6 : 9;
  glColor4f(static_cast<GLfloat>(c[base] / 256), static_cast<GLfloat>(c[base + 1] / 256),
            static_cast<GLfloat>(c[base + 2] / 256), 0.6f);
}

void ClassGl::eventColour(double value) {
  const ViewState& v = view_;
  const Long N = v.nbEventPoints;
  const Long top = v.eventPoints.ubound(1);
  const auto E = [&](Long k) { return k >= 0 && k <= top ? static_cast<double>(v.eventPoints(k, 0)) : 0.0; };
  const auto F = [&](Long k) { return k >= 0 && k <= top ? static_cast<double>(v.eventPoints(k, 1)) : 0.0; };
  const auto markBy = [&](double f) { EventMarker = f - std::floor(f) != 0 ? 1 : 0; };
  const auto take = [&](double f) {
    EventValue = f;
    if (EventValue != LastEventValue) {
      LastEventValue = EventValue;
      chooseEventColour();
    }
  };
  EventMarker = 0;
  const auto j = static_cast<Long>(EventIndex);
  if (EventFlagColumn == 1) {
    // Intervals: event rows 0 and 1, 2 and 3, ... start and end one each.
    const auto outside = [&] {
      if (OutsideColourSet != 1) {
        EventValue = 0;
        chooseEventColour();
        InsideColourSet = 0;
        OutsideColourSet = 1;
      }
    };
    if (value < E(j)) {
      outside();
    } else if (value < E(j + 1)) {
      if (InsideColourSet != 1) {
        EventValue = 1;
        chooseEventColour();
        InsideColourSet = 1;
        OutsideColourSet = 0;
      }
    } else {
      if (j < N - 2) EventIndex = j + 2;
      outside();
    }
    EventActive = InsideColourSet == 1 ? 1 : 0;
    return;
  }
  // Each event row carries its value from its date on.
  if (value < E(j)) {
    if (j > 0) {
      EventValue = F(j - 1);
      markBy(F(j - 1));
    } else {
      EventValue = 0;
      EventMarker = 0;
    }
    if (EventValue != LastEventValue) {
      LastEventValue = EventValue;
      chooseEventColour();
    }
  } else if (value <= E(j + 1)) {
    take(F(j));
    markBy(F(j));
  } else {
    take(F(j + 1));
    markBy(F(j + 1));
    if (j < N - 2) {
      EventIndex = j + 2;
    } else if (value >= E(N - 1)) {
      take(F(N - 1));
    }
  }
  EventActive = static_cast<Single>(EventValue) > 0.1f ? 1 : 0;
}

}  // namespace qel::view
