#pragma once
// The run's request takes the person's display choice here and nowhere
// else. The engine reads the data mode (the hand-over) and the log scale
// (the level lines, the result files) from its request, which holds the
// last of two writers: a read of the workbook, with its option line, and
// the person, through the chooser and the plot controls.
#include <optional>

#include "engine/core/run_request.h"
#include "engine/driver/engine.h"
#include "view/scene/display_choice.h"

namespace qel::app {

// A read (readLogScale its option line's "Log") gives the request the mean
// data and that log scale, whatever the person set before; the view keeps
// showing the person's choice. Otherwise the request takes what the person
// set since it last took it, and keeps the rest. Called as a run starts, as
// the chooser closes (a run's or the status bar's) and as the data-mode
// button steps: a run going on sees the person's setting at once.
void TakeDisplayChoice(view::DisplayChoice& choice, RunRequest& request,
                       std::optional<double> readLogScale = std::nullopt);
// The same for the request the engine keeps, which takes only the data mode
// and the log scale.
void TakeDisplayChoice(view::DisplayChoice& choice, Engine& engine);

}  // namespace qel::app
