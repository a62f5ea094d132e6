#pragma once
// The level-line plot asked for by the directive L: the grid of one
// primitive's cells, the picture sized to the primitive's proportions, and
// the drawing, through the main window's picture.
#include "engine/driver/driver_services.h"

namespace qel {

// Hides the picture; when the process has a level-line primitive, shows it,
// sizes it and draws quantity run.indexPlotArg of that primitive. A
// primitive beyond the model is skipped with a warning; proportions that
// cannot be taken (no outline, no extent in Y) leave the picture's width as
// it is.
void RequestLevelLines(DriverServices& s, Long primCount);

// The unit of a quantity's name: after its last "(", without the name's
// last character ("Density (m-3)" gives "m-3").
Text QuantityUnitText(const Text& name);

}  // namespace qel
