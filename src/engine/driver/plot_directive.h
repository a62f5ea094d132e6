#pragma once
// The special-features directive typed in the plot chooser: a letter and a
// number. L asks for the level-line plot of a primitive, C sets the release
// whose results the run reproduces, F a formulation variant, G the full dump.
#include "engine/driver/run_state.h"
#include "numerics/library_state.h"
#include "numerics/vb_types.h"

namespace qel {

struct PlotDirective {
  Text letter;  // upper case; "" for an empty directive
  double number = 0;
};

// The first character, trimmed and upper-cased, and the rest trimmed and read
// with the locale-tolerant reader (0 when there is no number). A directive
// that begins with a blank has no letter.
PlotDirective ReadPlotDirective(Env& env, const Text& directive);

// Sets what the letter selects: levelLinePrim (L), compatRelease (C),
// formulationArg (F) or fullDumpFlag (G); any other letter selects nothing.
// L and G stay in force for the later runs of the process.
void ApplyPlotDirective(const PlotDirective& directive, DriverProcessState& process, RunState& run);

}  // namespace qel
