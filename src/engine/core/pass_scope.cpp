/*
 * Named constructors for a pass's scope, each narrower one built from the wider: all lines, then
 * one primitive, then one cell of it; AtSpectrumStep copies any scope and changes only its step.
 */
#include "engine/core/pass_scope.h"

namespace qel {

PassScope PassScope::AllLines(Long nModelLines, Long thrPrim) {
  PassScope s;
  s.nModelLines_ = nModelLines;
  s.thrPrim_ = thrPrim;
  return s;
}

PassScope PassScope::OnlyPrimitive(Long nModelLines, Long thrPrim, Long prim) {
  PassScope s = AllLines(nModelLines, thrPrim);
  s.onlyPrim_ = prim;
  return s;
}

PassScope PassScope::OnlyCell(Long nModelLines, Long thrPrim, Long p, Long i, Long j) {
  PassScope s = OnlyPrimitive(nModelLines, thrPrim, p);
  s.oneCell_ = true;
  s.cellI_ = i;
  s.cellJ_ = j;
  return s;
}

// Returns a changed copy and leaves this scope as it was, so its lines, primitive and cell carry
// over to the copy.
PassScope PassScope::AtSpectrumStep(Long step) const {
  PassScope s = *this;
  s.spectrumStep_ = step;
  return s;
}

}  // namespace qel
