#include "app/run_shown.h"

namespace qel::app {

bool RunFullyShown(const ReplayProgress& p) {
  if (p.plotPoints + p.eventPoints == 0) return true;
  return p.scenePrepared && p.shownHigh >= p.plotPoints - 1 && p.shownLines >= p.lineRows;
}

}  // namespace qel::app
