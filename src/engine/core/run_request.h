#pragma once
// What the person's side asks of the next run: the names and options the
// workbook link read and the display of a rotating
// primitive's steps. Only the program (the link's adapter, the plot
// controls, the chooser) writes it; the driver, the passes and the view's
// hand-over only read it. The engine keeps one for the life of the process.
#include "numerics/vb_types.h"

namespace qel {

struct RunRequest {
  // From the last read of the workbook, taken before each full run.
  Text keywordCellText;     // 64 characters in the workbook link
  Text modelName;           // 96 characters
  Text databaseName;        // 96 characters
  Text workbookCaption;     // 128 characters
  double runStartTime = 0;  // time of day, fraction of a day
  double spectrum = -1;     // -1: no spectrum
  double silent = 0;        // 1: no result files
  double recto = 0;         // as the option line asks; the run may raise it (RunRecord::recto)
  // "Log": 1 or more, decimal logarithms in the level-line plot; the
  // chooser's log boxes set it too.
  double logScale = 0;

  // 0 mean data, 1 per step, 2 per step with positions: what the hand-over
  // copies of a rotating primitive. A read asks for the mean data.
  double dataMode = 0;
};

}  // namespace qel
