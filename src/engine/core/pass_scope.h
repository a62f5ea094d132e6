#pragma once
// What a pass covers: every model line, one primitive or one cell, which
// primitive is the thruster's (never computed, the source of the plume), and
// the spectrum step. The passes visit their primitives and cells through
// ForEachPrimitive and ForEachCell, so that they agree on the order and on
// how the cell counts are read.
#include <algorithm>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_table.h"
#include "engine/core/procedure_handler.h"
#include "numerics/vb_error.h"
#include "numerics/vb_types.h"

namespace qel {

class PassScope {
 public:
  // Model lines 1..nModelLines. thrPrim 0: no primitive is the thruster's.
  static PassScope AllLines(Long nModelLines, Long thrPrim = 0);
  // Primitive prim alone; 0 stands for every line, as the run's
  // rayTracePrimOnly does.
  static PassScope OnlyPrimitive(Long nModelLines, Long thrPrim, Long prim);
  // Cell (i, j) of primitive p alone.
  static PassScope OnlyCell(Long nModelLines, Long thrPrim, Long p, Long i, Long j);
  // The same scope at spectrum step s (-1 outside a spectrum).
  PassScope AtSpectrumStep(Long s) const;

  Long modelLines() const { return nModelLines_; }
  Long thrPrim() const { return thrPrim_; }
  // 0 when every line is covered; otherwise the one primitive (the cell's
  // with a one-cell scope).
  Long onlyPrim() const { return onlyPrim_; }
  bool oneCell() const { return oneCell_; }
  Long cellI() const { return cellI_; }
  Long cellJ() const { return cellJ_; }
  Long spectrumStep() const { return spectrumStep_; }

  // The primitives covered, the thruster's included: 1..modelLines, or the one.
  Long firstPrim() const { return onlyPrim_ != 0 ? onlyPrim_ : 1; }
  Long lastPrim() const { return onlyPrim_ != 0 ? onlyPrim_ : nModelLines_; }

 private:
  Long nModelLines_ = 0;
  Long thrPrim_ = 0;
  Long onlyPrim_ = 0;
  bool oneCell_ = false;
  Long cellI_ = 0, cellJ_ = 0;
  Long spectrumStep_ = -1;
};

// The cell counts of primitive p as the passes loop over them: the header's
// fields as they are (TruncatedCount).
struct CellCounts {
  Long nx = 0, ny = 0;
};
inline CellCounts ReadCellCounts(const CellTable& table, Long p) {
  const Long nx = TruncatedCount(table.header(p, headerfield::Nx));
  const Long ny = TruncatedCount(table.header(p, headerfield::Ny));
  return {nx, ny};
}

// Counts beyond the table cut to the cells it holds, the cut reported once
// through the handler as the subscript error.
inline CellCounts CutToTable(const CellTable& table, CellCounts n, ProcedureHandler& handler) {
  if (n.nx <= table.ubound(2) && n.ny <= table.ubound(3)) return n;
  n.nx = std::min<Long>(n.nx, table.ubound(2));
  n.ny = std::min<Long>(n.ny, table.ubound(3));
  handler.report(SubscriptError());
  return n;
}

// Calls visit(p) for each primitive the scope covers, in number order, the
// thruster's skipped.
template <class Visit>
void ForEachPrimitive(const PassScope& scope, Visit&& visit) {
  for (Long p = scope.firstPrim(); p <= scope.lastPrim(); ++p) {
    if (p == scope.thrPrim()) continue;
    visit(p);
  }
}

// Calls visit(p, i, j) for each cell the scope covers: its one cell (none
// when that lies on the thruster's primitive), or, primitive after primitive
// of ForEachPrimitive, cells i = 1..nx, j = 1..ny (j the inner loop), with the
// counts read before the first cell. A run-time error ends the primitive (or
// the one cell) it is raised in and goes to the handler.
template <class Visit>
void ForEachCell(const PassScope& scope, const CellTable& table, ProcedureHandler& handler, Visit&& visit) {
  if (scope.oneCell()) {
    if (scope.onlyPrim() == scope.thrPrim()) return;
    try {
      visit(scope.onlyPrim(), scope.cellI(), scope.cellJ());
    } catch (const VbError& e) {
      handler.report(e);
    }
    return;
  }
  ForEachPrimitive(scope, [&](Long p) {
    try {
      const CellCounts n = ReadCellCounts(table, p);
      for (Long i = 1; i <= n.nx; ++i)
        for (Long j = 1; j <= n.ny; ++j) visit(p, i, j);
    } catch (const VbError& e) {
      handler.report(e);
    }
  });
}

}  // namespace qel
