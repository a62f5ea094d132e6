#pragma once
// What a run leaves for the later runs, the re-plots and the person's side:
// the plot computed and shown, the redeposition and cleaning switches, the
// rotating primitive and its rows in the view tables, the run's end. Only
// the engine writes it (the driver, and the view's hand-over it
// calls); the person's side reads it.
#include "numerics/vb_types.h"

namespace qel {

struct RunRecord {
  // The quantity shown (a full run's choice, a re-plot's number) and the one
  // the last full run computed.
  double indexPlotShown = 0;
  double indexPlotComputed = 0;
  // The directive typed with the chooser's choice.
  Text plotsUsedDirective;
  // The recto switch the run used: the request's, 1 for redeposition.
  double recto = 0;

  double redepOn = 0;
  double cleaningOn = 0;
  double autoRotMarked = 0;
  Text autoRotMarkedName;
  double autoRotPrim = 0;
  double rotPrim = 0;
  Text rotAxisTextFix;  // 8 characters
  // The rotating primitive's rows in the view tables, written by the hand-over.
  double rotPrimFirstVertex = 0;
  double rotPrimVertexCount = 0;
  double rotPrimFirstBorderRow = 0;
  double rotPrimBorderRowCount = 0;
  // When the last full run ended (time of day, fraction of a day): the
  // program's update timer acts once it differs from the request's start.
  double runDoneTime = 0;
};

}  // namespace qel
