#pragma once
// The options record as far as the computation driver reads and writes it.
// The main window owns the record for the life of the process; the display
// options, movie state and the rest of its fields are added by the window.
#include "numerics/vb_types.h"

namespace qel {

struct OptionsRecord {
  // Set by the workbook link before a run and read by the driver.
  Text keywordCellText;     // 64 characters in the workbook link
  Text modelName;           // 96 characters
  Text databaseName;        // 96 characters
  Text workbookCaption;     // 128 characters
  double runStartTime = 0;  // time of day, fraction of a day
  double spectrum = -1;     // -1: no spectrum
  double silent = 0;        // 1: no result files
  double recto = 0;
  double logScale = 0;  // "Log": 1 or more, decimal logarithms in the level-line plot

  // The plot chooser's choice and the directive typed with it.
  double indexPlot = 0;
  double indexPlotShown = 0;
  double indexPlotComputed = 0;
  Text plotsUsedDirective;

  // Written by the driver for the passes and the view.
  double redepOn = 0;
  double cleaningOn = 0;
  double autoRotMarked = 0;
  Text autoRotMarkedName;
  double autoRotPrim = 0;
  double rotPrim = 0;
  Text rotAxisTextFix;  // 8 characters
  double dataMode = 0;
  double rotPrimFirstVertex = 0;
  double rotPrimVertexCount = 0;
  double rotPrimFirstBorderRow = 0;
  double rotPrimBorderRowCount = 0;
  double plotRefreshStep = 0;
  double rotAnimDelay = 0;
  double runDoneTime = 0;  // the view's timer acts once it differs from runStartTime
};

}  // namespace qel
