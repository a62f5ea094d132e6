/*
 * Moves the person's pending display choice into a run request, where a workbook read's log scale
 * takes precedence.
 */
#include "app/display_choice_take.h"

namespace qel::app {

void TakeDisplayChoice(view::DisplayChoice& choice, RunRequest& request, std::optional<double> readLogScale) {
  const std::optional<double> dataMode = choice.takeNewDataMode();
  const std::optional<double> logScale = choice.takeNewLogScale();
  // Both take calls have already run, so a read also consumes the person's pending choices and
  // drops them.
  if (readLogScale) {
    request.dataMode = 0;
    request.logScale = *readLogScale;
    return;
  }
  if (dataMode) request.dataMode = *dataMode;
  if (logScale) request.logScale = *logScale;
}

void TakeDisplayChoice(view::DisplayChoice& choice, Engine& engine) {
  RunRequest taken = engine.request();
  TakeDisplayChoice(choice, taken);
  engine.SetDisplayModes(taken.dataMode, taken.logScale);
}

}  // namespace qel::app
