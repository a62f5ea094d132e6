#pragma once
// What both shadow tracers share: the counts of one call checked against the
// tables, the order in which the primitives are tried as obstacles, and how a
// hidden cell is written. The plain walk and the indexed tracer both start
// from a ShadowWalk, so they differ only in how they find the first obstacle.
#include <vector>

#include "engine/core/cell_table.h"
#include "engine/core/pass_scope.h"
#include "engine/core/procedure_handler.h"
#include "engine/core/run_groups.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/vec3.h"

namespace qel {

struct ObstacleCache;

struct ShadowWalk {
  Long nPrims = 0;  // primitives 1..nPrims are obstacle candidates
  Long thrPrim = 0;
  Long first = 1, last = 0;  // primitives whose cells are traced
  // Indexed by primitive, 0..max(nPrims, last); counts beyond a table's
  // bounds are cut to the bounds.
  std::vector<Long> nx, ny, patches;
  // Rows of a sheet when the primitive's two patches are the two sheets of a
  // two-sided plate, otherwise 0 (one patch per column, or a single patch).
  std::vector<Long> sheetRows;
  // The candidate list, positions 1..nPrims, and each primitive's position.
  std::vector<Long> list, position;
  Vec3 source;  // the centre of the thruster's cell (1, 1)
  double plumeMaxAngle = 0;
};

// Reads the counts of model.cellTable and model.primOutline and the source
// point, and builds the candidate list; the scope gives the traced range.
// Counts that do not fit their tables are cut, and reported once as the
// subscript error through the handler.
ShadowWalk PrepareShadowWalk(ProcedureHandler& handler, const ModelTables& model, const PassScope& scope,
                             double plumeMaxAngle);

// The patch that carries cell (i, j) of primitive p: its sheet's on a
// two-sheet plate, its column's otherwise.
inline Long OwnPatch(const ShadowWalk& walk, Long p, Long i, Long j) {
  const Long rows = walk.sheetRows[static_cast<std::size_t>(p)];
  if (rows == 0) return i;
  return j <= rows ? 1 : 2;
}

// The candidate list, positions 1..n: primitives that set a new record of
// patches (more than 2) go to the top, the latest record at position n; the
// others fill the list from position 1 in number order. patches(p), p = 1..n.
std::vector<Long> ShadowCandidateList(const std::vector<Long>& patches, Long n);

// The hidden code of patch s of primitive q: q + s/1000, with 0.111 added to
// s when s is a multiple of 10.
float ShadowHitCode(Long q, Long s);

// Writes a hit: field 18 the distance t |d| from the source to the crossing,
// field 20 the code of the patch.
void RecordShadowHit(CellTable& cellTable, Long p, Long i, Long j, Long q, Long s, double t, const Vec3& d);

// Corner c (1..4) of patch s of primitive q.
Vec3 PatchCorner(const VbArray<float, 3>& primOutline, Long q, Long s, int c);

// The walk as written, patch after patch in candidate order; the reference
// for the indexed tracer. Writes fields 18 and 20 of the cells of the range.
void TraceShadowsPlain(ProcedureHandler& handler, const ShadowWalk& walk, CellTable& cellTable,
                       const VbArray<float, 3>& primOutline);

// The same results from an index over the patches, the cells in parallel;
// the patches of the primitives it does not trace are kept for the next call.
void TraceShadowsIndexed(ProcedureHandler& handler, const ShadowWalk& walk, CellTable& cellTable,
                         const VbArray<float, 3>& primOutline, ObstacleCache& kept);

}  // namespace qel
