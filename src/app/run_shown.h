#pragma once
// When the view shows the whole of a run: the unattended screenshot waits
// for it rather than for a fixed time, which the replay of a small model
// does not need and that of a large one exceeds.
#include "numerics/vb_types.h"

namespace qel::app {

// What the view has made of the run's data so far.
struct ReplayProgress {
  Long plotPoints = 0;   // point rows of the run
  Long eventPoints = 0;  // rows of the second point series
  Long lineRows = 0;     // last row of the line table in use
  Long shownHigh = 0;    // last point row the replay has reached
  Long shownLines = 0;   // line rows the replay has reached
  bool scenePrepared = false;  // a frame has prepared the scene from the run's data
};

// True once a frame has prepared the scene from the run's data and the
// replay has reached its last point and line rows; true at once for a run
// that left nothing to show.
bool RunFullyShown(const ReplayProgress& p);

// The longest wait after the run: a replay stopped by the person, or one
// of hundreds of thousands of rows, is shown as far as it got.
inline constexpr int kRunShownWaitMs = 5000;
// How often the wait looks.
inline constexpr int kRunShownPollMs = 16;

}  // namespace qel::app
