/*
 * Prepares and runs the plain shadow walk. PrepareShadowWalk checks the pass's counts against the
 * cell and outline tables, fixes the traced range, orders the obstacle candidates and finds the
 * source point. TraceShadowsPlain then casts a ray from that source to each traced cell and stops
 * at the first patch it crosses. The last hit's candidate position and patch carry over from cell
 * to cell, so each search begins where the previous one ended. Every bound problem met during
 * preparation ends in one subscript report.
 */
#include "engine/shadow/shadow_walk.h"

#include <algorithm>
#include <exception>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "engine/core/prim_type.h"
#include "numerics/ray_tests.h"
#include "numerics/vb_error.h"
#include "numerics/vector_variant.h"

namespace qel {

ShadowWalk PrepareShadowWalk(ProcedureHandler& handler, const ModelTables& model, const PassScope& scope,
                             double plumeMaxAngle) {
  const CellTable& cellTable = model.cellTable;
  const VbArray<float, 3>& primOutline = model.primOutline;
  const Long thrPrim = scope.thrPrim();
  ShadowWalk w;
  bool cut = false;
  // A primitive can be a candidate only if it is present in both tables, so nPrims is capped by
  // the smaller first bound.
  const Long lastPrim = std::min<Long>(cellTable.ubound(1), primOutline.ubound(1));
  w.nPrims = std::max<Long>(0, scope.modelLines());
  if (w.nPrims > lastPrim) {
    w.nPrims = std::max<Long>(0, lastPrim);
    cut = true;
  }
  w.thrPrim = thrPrim;
  w.plumeMaxAngle = plumeMaxAngle;
  // The scope's primitives, cut to the tables.
  if (scope.onlyPrim() == 0) {
    w.first = scope.firstPrim();
    w.last = w.nPrims;
  } else if (scope.firstPrim() >= 1 && scope.lastPrim() <= cellTable.ubound(1)) {
    w.first = scope.firstPrim();
    w.last = scope.lastPrim();
  } else {
    // A requested range outside the cell table is traced as empty (first 1, last 0) and reported.
    w.first = 1;
    w.last = 0;
    cut = true;
  }

  // The vectors must cover both the candidates and the traced range, which can reach past nPrims
  // when onlyPrim is set.
  const Long top = std::max(w.nPrims, w.last);
  w.nx.assign(static_cast<std::size_t>(top) + 1, 0);
  w.ny = w.nx;
  w.patches = w.nx;
  w.sheetRows = w.nx;
  for (Long p = 1; p <= top; ++p) {
    const auto u = static_cast<std::size_t>(p);
    w.nx[u] = CountWithinBound(cellTable.header(p, headerfield::Nx), cellTable.ubound(2), cut);
    w.ny[u] = CountWithinBound(cellTable.header(p, headerfield::Ny), cellTable.ubound(3), cut);
    // Primitives beyond the outline's first bound keep a patch count of 0 and so offer no patches
    // to hit.
    if (p <= primOutline.ubound(1)) w.patches[u] = CountWithinBound(primOutline(p, 0, cornerfield::OutlineCount), primOutline.ubound(2), cut);
    // Example: a two-sided plate with ny = 6 gets sheetRows 3, so OwnPatch gives rows 1..3 patch 1
    // and rows 4..6 patch 2.
    if (w.patches[u] == 2 && primtype::IsTwoSheetCode(cellTable.header(p, headerfield::TypeCode)))
      w.sheetRows[u] = w.ny[u] / 2;
  }
  w.list = ShadowCandidateList(w.patches, w.nPrims);
  w.position.assign(static_cast<std::size_t>(top) + 1, 0);
  // position inverts list: list[position[p]] == p for p = 1..nPrims, and entries past nPrims stay
  // 0.
  for (Long k = 1; k <= w.nPrims; ++k) w.position[static_cast<std::size_t>(w.list[static_cast<std::size_t>(k)])] = k;

  if (cellTable.contains(thrPrim, 1, 1, cellfield::CentreZ)) {
    w.source = cellTable.centre(thrPrim, 1, 1);
  } else {
    cut = true;  // the source stays at the origin
  }
  // One report covers all the cuts, and the caller still gets a usable walk.
  if (cut) handler.report(SubscriptError());
  return w;
}

// Example: patches 4, 1, 6, 5 with n = 4 gives list 2, 4, 1, 3. Primitive 1 sets the first record,
// 3 sets a higher one and moves to position n, pushing 1 down, and 2 and 4 fill from the bottom.
std::vector<Long> ShadowCandidateList(const std::vector<Long>& patches, Long n) {
  std::vector<Long> list(static_cast<std::size_t>(std::max<Long>(n, 0)) + 1, 0);
  if (n <= 0) return list;
  // The record starts at primitive 1's own count, so primitive 1 joins the top block whenever it
  // has more than 2 patches.
  Long record = patches[1];
  Long bottom = 0, topBlock = n + 1;
  for (Long p = 1; p <= n; ++p) {
    const Long c = patches[static_cast<std::size_t>(p)];
    if (c > 2 && c >= record) {
      record = c;
      list[static_cast<std::size_t>(--topBlock)] = p;
      // The swaps carry the new record from topBlock up to position n and shift the older records
      // down by one. The top and bottom blocks together fill exactly n positions.
      for (Long k = topBlock; k < n; ++k)
        std::swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(k + 1)]);
    } else {
      list[static_cast<std::size_t>(++bottom)] = p;
    }
  }
  return list;
}

float ShadowHitCode(Long q, Long s) {
  // Example: q = 7, s = 3 gives 7.003; s = 20 gives 7 + 20.111 / 1000 = 7.020111.
  const double patch = s % 10 == 0 ? s + 0.111 : static_cast<double>(s);
  return static_cast<float>(q + patch / 1000);
}

void RecordShadowHit(CellTable& cellTable, Long p, Long i, Long j, Long q, Long s, double t, const Vec3& d) {
  // t is the ray parameter along the unnormalised d, so t times |d| is the length from the source
  // to the crossing.
  cellTable.set(p, i, j, cellfield::Zbuffer, static_cast<float>(t * NormV(d)));
  cellTable.set(p, i, j, cellfield::Hidden, ShadowHitCode(q, s));
}

Vec3 PatchCorner(const VbArray<float, 3>& primOutline, Long q, Long s, int c) {
  return Vec3(primOutline(q, s, CornerField(c, 0)), primOutline(q, s, CornerField(c, 1)),
              primOutline(q, s, CornerField(c, 2)));
}

void TraceShadowsPlain(ProcedureHandler& handler, const ShadowWalk& walk, CellTable& cellTable,
                       const VbArray<float, 3>& primOutline) {
  const Long n = walk.nPrims;
  const Vec3& S = walk.source;
  Long startPosition = 1;
  Long startPatch = 0;  // none yet
  for (Long p = walk.first; p <= walk.last; ++p) {
    if (p == walk.thrPrim) continue;
    const auto up = static_cast<std::size_t>(p);
    for (Long i = 1; i <= walk.nx[up]; ++i) {
      for (Long j = 1; j <= walk.ny[up]; ++j) {
        const Long ownPatch = OwnPatch(walk, p, i, j);
        try {
          // Each cell first gets the out-of-plume marks, Hidden 0.5 and its own Distance as depth.
          // Only cells within plumeMaxAngle are then cleared and traced.
          cellTable.set(p, i, j, cellfield::Hidden, 0.5f);
          cellTable.set(p, i, j, cellfield::Zbuffer, cellTable(p, i, j, cellfield::Distance));
          if (cellTable(p, i, j, cellfield::AxisAngle) > walk.plumeMaxAngle) continue;
          cellTable.set(p, i, j, cellfield::Hidden, 0);
          const Vec3 d = cellTable.centre(p, i, j) - S;
          bool hidden = false;
          for (Long q = 1; q <= n && !hidden; ++q) {
            // The candidate scan wraps: with n = 5 and startPosition 4 it tries positions 4, 5, 1,
            // 2, 3. One subtraction is enough because position never exceeds 2n - 1.
            Long position = startPosition + q - 1;
            if (position > n) position -= n;
            const Long c = walk.list[static_cast<std::size_t>(position)];
            if (c == walk.thrPrim) continue;
            const Long count = walk.patches[static_cast<std::size_t>(c)];
            // Every patch of every candidate is tried, whatever part of the
            // candidate lies outside the plume cone: a partly lit array still
            // hides what lies behind its lit part.
            for (Long k = 1; k <= count; ++k) {
              Long s = k;
              // The patch rotation applies to every candidate whose count covers startPatch; the
              // others are scanned from patch 1.
              if (startPatch >= 1 && startPatch <= count) {
                s = startPatch + k - 1;
                if (s > count) s -= count;
              }
              // A cell is never hidden by the patch that carries it, nor by
              // its own primitive when that is a single patch.
              if (c == p && (count == 1 || s == ownPatch)) continue;
              double t = 0;
              if (RayHitsQuad(d, S, PatchCorner(primOutline, c, s, 1), PatchCorner(primOutline, c, s, 2),
                              PatchCorner(primOutline, c, s, 3), PatchCorner(primOutline, c, s, 4), t) == 1) {
                RecordShadowHit(cellTable, p, i, j, c, s, t, d);
                startPosition = position;
                // The next cell's search starts at this candidate's position and one patch before
                // the hit, or from patch 1 when s is 1.
                startPatch = s - 1;
                hidden = true;
                break;
              }
            }
          }
        } catch (const std::exception& e) {
          handler.report(e);
        }
      }
    }
  }
}

}  // namespace qel
