/*
 * Only a call's first skipped write, unless logOnly, is reported as given; later ones get a
 * leading underscore.
 */
#include "engine/geometry/fixed_bounds.h"

#include "numerics/warning_log.h"

namespace qel {

void ReportFixedBound(UserPort& port, bool& warnedThisCall, const Text& text, bool logOnly) {
  const bool ask = !warnedThisCall && !logOnly;
  warnedThisCall = true;
  PetiteErreur(port, ask ? text : "_" + text);
}

}  // namespace qel
