// The shadow tracer for large models: an index over the patches finds, for
// every cell in parallel, all the patches its ray crosses, each confirmed by
// the very test the plain walk uses (RayHitsQuad, same arguments, so the same
// bits). A sequential pass then takes, cell after cell, the crossing the
// plain walk would have met first, carrying its start position and patch on;
// only that choice is sequential: the tables are read and written in parallel.
//
// Why no crossing is lost: the index only answers "which boxes may the
// segment touch", so each patch's box is inflated by how far from the patch a
// segment can pass and still be reported as crossing it. For a triangle the
// test reports (corner v0, edges e1, e2, w = v0 - o, n = e1 x e2), rounding
// moves the reported point off the segment by at most
//   44 u |d| |w| |e1| |e2| / |n . w|       (u = 2^-53)
// because a hit needs |n . w| < |n . d| as computed, and every term of the
// solve carries an error below 11 u times those lengths. The box takes 100 u
// for that, plus a margin of 1e-9 of the model's size for the rounding of
// corners and of the box test. A triangle whose plane passes through the
// source (n . w = 0) has no such bound: its patch is tried for every cell, as
// are patches whose corners are not finite. A triangle whose computed normal
// is zero is never reported, so a patch of two such triangles is left out.
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <utility>

#include "engine/shadow/patch_index.h"
#include "engine/core/cell_fields.h"
#include "engine/shadow/shadow_walk.h"
#include "numerics/ray_tests.h"
#include "numerics/vb_error.h"
#include "numerics/vector_variant.h"

namespace qel {

namespace {

constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;
constexpr double kReachFactor = 100 * kUnitRoundoff;
constexpr double kMargin = 1e-9;        // of the model's size
constexpr double kLargestReach = 1e-3;  // of the model's size; beyond, the patch is tried for every cell
constexpr std::size_t kChunkCells = 64;

struct Patch {
  Long prim = 0, patch = 0;
  Vec3 p1, p2, p3, p4;
};

// Every member is written before it is read (the cells are made without
// being cleared, so that the workers touch their memory first).
struct TracedCell {
  Long p, i, j;  // p is 0 when the cell could not be read
  float centre[3];
  float distance;
  bool inCone;
};

// From the source to the cell's centre, as the plain walk computes it.
Vec3 Ray(const TracedCell& cell, const Vec3& S) {
  return Vec3(cell.centre[0] - S(1), cell.centre[1] - S(2), cell.centre[2] - S(3));
}

struct Hit {
  std::int32_t patch = 0;  // index into the patch list
  double t = 0;
};

// What a patch's box is: the patch can never be reported, it is tried for
// every cell, or it sits in the index under box.
struct PatchBound {
  enum class Kind { Never, EveryCell, Indexed } kind = Kind::Never;
  double reach = 0;
  double farthest = 0;  // of its corners from the source
};

struct ChunkHits {
  std::vector<Hit> hits;
  std::vector<std::uint32_t> offsets;  // hits of cell k of the chunk: offsets[k] .. offsets[k + 1]
};

bool Finite(const Vec3& v) { return std::isfinite(v(1)) && std::isfinite(v(2)) && std::isfinite(v(3)); }

// How far from the triangle a reported crossing can lie, for the triangle
// that RayHitsTriangle builds from corner v0 and edges a - v0, b - v0 with
// the source o. -1: never reported; infinity: no bound.
double TriangleReach(const Vec3& v0, const Vec3& a, const Vec3& b, const Vec3& o, double dMax) {
  const Vec3 w = v0 - o, e1 = a - v0, e2 = b - v0;
  Vec3 n;
  CrossV(e1, e2, n);
  if (n(1) == 0 && n(2) == 0 && n(3) == 0) return -1;
  const double nw = std::fabs(Dot3V(n, w));
  if (!(nw > 0)) return std::numeric_limits<double>::infinity();
  const double reach = kReachFactor * dMax * NormV(w) * NormV(e1) * NormV(e2) / nw;
  return std::isfinite(reach) ? reach : std::numeric_limits<double>::infinity();
}

double Distance(const Vec3& a, const Vec3& b) { return NormV(a - b); }

// Self-exclusion: the patch that carries the cell, or its whole primitive
// when that is a single patch.
bool Excluded(const ShadowWalk& walk, const TracedCell& cell, const Patch& patch) {
  if (patch.prim != cell.p) return false;
  return walk.patches[static_cast<std::size_t>(cell.p)] == 1 || patch.patch == OwnPatch(walk, cell.p, cell.i, cell.j);
}

// Runs body(k), k = 0..n-1, in parallel. A worker never talks to the person:
// its errors are kept and reported here, once the parallel part is over.
template <typename Body>
void InParallel(ProcedureHandler& handler, std::size_t n, Body&& body) {
  std::vector<std::exception_ptr> errors(n);
  tbb::parallel_for(std::size_t{0}, n, [&](std::size_t k) {
    try {
      body(k);
    } catch (...) {
      errors[k] = std::current_exception();
    }
  });
  for (const std::exception_ptr& e : errors) {
    if (!e) continue;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& x) {
      handler.report(x);
    }
  }
}

// The cells of the range in walk order, and the longest ray of a cell inside
// the cone.
struct TracedCells {
  std::unique_ptr<TracedCell[]> cells;
  std::size_t count = 0;
  double dMax = 0;
};

// Every cell of p that ReadCells reads lies inside the table.
bool ReadableInParallel(const CellTable& cellTable, Long p, Long nx, Long ny) {
  if (nx < 2 || ny < 1) return false;
  for (int f : {cellfield::CentreX, cellfield::CentreY, cellfield::CentreZ, cellfield::Distance, cellfield::AxisAngle})
    if (!cellTable.contains(p, 1, 1, f) || !cellTable.contains(p, nx, ny, f)) return false;
  return true;
}

// The cells in walk order, read a primitive per task, with the longest ray
// of each primitive.
TracedCells ReadCells(ProcedureHandler& handler, const ShadowWalk& walk, CellTable& cellTable) {
  const Vec3& S = walk.source;
  std::vector<Long> prims;
  std::vector<std::size_t> firstCell{0};
  for (Long p = walk.first; p <= walk.last; ++p) {
    if (p == walk.thrPrim) continue;
    prims.push_back(p);
    const auto up = static_cast<std::size_t>(p);
    firstCell.push_back(firstCell.back() + static_cast<std::size_t>(walk.nx[up] * walk.ny[up]));
  }
  const std::size_t nCells = firstCell.back();
  // The shadow fields are written from many threads: their planes are made first.
  for (Long p : prims) {
    const auto up = static_cast<std::size_t>(p);
    cellTable.makePlanes(p, walk.nx[up], walk.ny[up], {cellfield::Zbuffer, cellfield::Hidden});
  }
  auto cells = std::make_unique_for_overwrite<TracedCell[]>(nCells);
  std::vector<double> longest(prims.size(), 0);
  InParallel(handler, prims.size(), [&](std::size_t k) {
    for (std::size_t c = firstCell[k]; c < firstCell[k + 1]; ++c) cells[c].p = 0;
    const Long p = prims[k];
    const Long nx = walk.nx[static_cast<std::size_t>(p)], ny = walk.ny[static_cast<std::size_t>(p)];
    // Column i of p read into its cells; gives its longest ray (infinite
    // when one is not finite).
    const auto column = [&](Long i) {
      std::size_t c = firstCell[k] + static_cast<std::size_t>((i - 1) * ny);
      double most = 0;
      for (Long j = 1; j <= ny; ++j, ++c) {
        TracedCell cell;
        cell.distance = cellTable(p, i, j, cellfield::Distance);
        cell.inCone = !(cellTable(p, i, j, cellfield::AxisAngle) > walk.plumeMaxAngle);
        for (int a = 0; a < 3; ++a) cell.centre[a] = cellTable(p, i, j, a + 1);
        cell.p = p;
        cell.i = i;
        cell.j = j;
        cells[c] = cell;
        if (!cell.inCone) continue;
        const double length = NormV(Ray(cell, S));
        if (!std::isfinite(length)) {
          most = std::numeric_limits<double>::infinity();
        } else if (length > most) {
          most = length;
        }
      }
      return most;
    };
    // The columns of a large primitive (the one primitive of a turning step)
    // are read side by side when no read can fail; the largest of their
    // longest rays is the one the plain loop finds.
    double most = 0;
    if (ReadableInParallel(cellTable, p, nx, ny)) {
      std::vector<double> longestOf(static_cast<std::size_t>(nx));
      tbb::parallel_for(Long{1}, nx + 1, [&](Long i) { longestOf[static_cast<std::size_t>(i - 1)] = column(i); });
      for (const double m : longestOf) most = std::max(most, m);
    } else {
      for (Long i = 1; i <= nx; ++i) most = std::max(most, column(i));
    }
    longest[k] = most;
  });
  const double dMax = longest.empty() ? 0 : *std::max_element(longest.begin(), longest.end());
  return TracedCells{std::move(cells), nCells, dMax};
}

struct CandidatePatches {
  std::vector<Patch> patches;
  std::vector<PatchBound> bounds;  // of each patch
};

// The patches of every candidate but the thruster, and how far a crossing
// reported for each can lie from it.
CandidatePatches ReadPatches(ProcedureHandler& handler, const ShadowWalk& walk, const VbArray<float, 3>& primOutline,
                             double dMax) {
  const Vec3& S = walk.source;
  std::vector<Long> candidates;
  std::vector<std::size_t> firstPatch{0};
  for (Long q = 1; q <= walk.nPrims; ++q) {
    if (q == walk.thrPrim) continue;
    candidates.push_back(q);
    firstPatch.push_back(firstPatch.back() + static_cast<std::size_t>(walk.patches[static_cast<std::size_t>(q)]));
  }
  std::vector<Patch> patches(firstPatch.back());
  std::vector<PatchBound> bounds(patches.size());  // Never until read
  InParallel(handler, candidates.size(), [&](std::size_t c) {
    const Long q = candidates[c];
    for (std::size_t k = firstPatch[c]; k < firstPatch[c + 1]; ++k) {
      const auto s = static_cast<Long>(k - firstPatch[c]) + 1;
      Patch& pt = patches[k];
      pt = Patch{q,
                 s,
                 PatchCorner(primOutline, q, s, 1),
                 PatchCorner(primOutline, q, s, 2),
                 PatchCorner(primOutline, q, s, 3),
                 PatchCorner(primOutline, q, s, 4)};
      PatchBound& b = bounds[k];
      if (!Finite(pt.p1) || !Finite(pt.p2) || !Finite(pt.p3) || !Finite(pt.p4) || !std::isfinite(dMax)) {
        b.kind = PatchBound::Kind::EveryCell;
        continue;
      }
      for (const Vec3* v : {&pt.p1, &pt.p2, &pt.p3, &pt.p4}) b.farthest = std::max(b.farthest, Distance(*v, S));
      b.reach = std::max(TriangleReach(pt.p4, pt.p1, pt.p3, S, dMax), TriangleReach(pt.p2, pt.p3, pt.p1, S, dMax));
      b.kind = b.reach < 0 ? PatchBound::Kind::Never : PatchBound::Kind::Indexed;
    }
  });
  return CandidatePatches{std::move(patches), std::move(bounds)};
}

// Where a ray's crossings are sought: the index over the inflated boxes of
// the patches, and the patches tried for every cell.
struct PatchLookup {
  PatchIndex index;
  std::vector<std::int32_t> boxPatch;   // the patch of each box
  std::vector<std::int32_t> everyCell;  // patches tried for every cell
};

// Each patch's box grows by its reach and a margin of the model's size; a
// patch whose reach is too large for a useful box is tried for every cell.
PatchLookup IndexPatches(const CandidatePatches& candidates, double dMax) {
  const std::vector<Patch>& patches = candidates.patches;
  const std::vector<PatchBound>& bounds = candidates.bounds;
  double size = dMax;
  for (const PatchBound& b : bounds) size = std::max(size, b.farthest);
  const double margin = kMargin * size;

  std::vector<Box3> boxes;
  std::vector<std::int32_t> boxPatch;
  std::vector<std::int32_t> everyCell;
  for (std::size_t k = 0; k < patches.size(); ++k) {
    const Patch& pt = patches[k];
    const PatchBound& b = bounds[k];
    const auto id = static_cast<std::int32_t>(k);
    if (b.kind == PatchBound::Kind::Never) continue;
    if (b.kind == PatchBound::Kind::EveryCell || !(b.reach <= kLargestReach * size)) {
      everyCell.push_back(id);
      continue;
    }
    Box3 box;
    for (int a = 0; a < 3; ++a) {
      const int c = a + 1;
      const double lo = std::min({pt.p1(c), pt.p2(c), pt.p3(c), pt.p4(c)});
      const double hi = std::max({pt.p1(c), pt.p2(c), pt.p3(c), pt.p4(c)});
      box.lo[static_cast<std::size_t>(a)] = lo - b.reach - margin;
      box.hi[static_cast<std::size_t>(a)] = hi + b.reach + margin;
    }
    boxes.push_back(box);
    boxPatch.push_back(id);
  }
  return PatchLookup{PatchIndex(boxes), std::move(boxPatch), std::move(everyCell)};
}

// Every crossing of every cell inside the cone, in parallel, a chunk of
// cells per task.
std::vector<ChunkHits> FindCrossings(ProcedureHandler& handler, const ShadowWalk& walk, const TracedCells& traced,
                                     const std::vector<Patch>& patches, const PatchLookup& lookup) {
  const Vec3& S = walk.source;
  const std::size_t nCells = traced.count;
  const std::size_t chunks = (nCells + kChunkCells - 1) / kChunkCells;
  std::vector<ChunkHits> found(chunks);
  const std::array<double, 3> o{S(1), S(2), S(3)};
  InParallel(handler, chunks, [&](std::size_t chunk) {
    ChunkHits out;  // filled here, then moved: neighbouring chunks share no cache line while they grow
    const std::size_t begin = chunk * kChunkCells, end = std::min(nCells, begin + kChunkCells);
    out.offsets.reserve(end - begin + 1);
    out.hits.reserve(2 * (end - begin));
    out.offsets.push_back(0);
    for (std::size_t k = begin; k < end; ++k) {
      const TracedCell& cell = traced.cells[k];
      if (cell.p != 0 && cell.inCone) {
        const Vec3 d = Ray(cell, S);
        auto test = [&](std::int32_t id) {
          const Patch& pt = patches[static_cast<std::size_t>(id)];
          if (Excluded(walk, cell, pt)) return;
          double t = 0;
          if (RayHitsQuad(d, S, pt.p1, pt.p2, pt.p3, pt.p4, t) == 1) out.hits.push_back(Hit{id, t});
        };
        lookup.index.forEachTouched(o, d.v,
                                    [&](std::int32_t box) { test(lookup.boxPatch[static_cast<std::size_t>(box)]); });
        for (std::int32_t id : lookup.everyCell) test(id);
      }
      out.offsets.push_back(static_cast<std::uint32_t>(out.hits.size()));
    }
    found[chunk] = std::move(out);
  });
  return found;
}

// The walk: of a cell's crossings, the one met first from the start
// position (candidates) and the start patch (patches of each candidate).
// Only this choice is sequential; the fields are written afterwards. Gives,
// per cell, the crossing recorded, if any.
std::vector<const Hit*> ChooseFirstCrossings(const ShadowWalk& walk, const std::vector<Patch>& patches,
                                             const std::vector<ChunkHits>& found, std::size_t nCells) {
  std::vector<const Hit*> choice(nCells, nullptr);
  const Long n = walk.nPrims;
  Long startPosition = 1;
  Long startPatch = 0;
  for (std::size_t chunk = 0; chunk < found.size(); ++chunk) {
    const ChunkHits& hits = found[chunk];
    const std::size_t first = chunk * kChunkCells;
    // A chunk that failed has fewer offsets than cells.
    for (std::size_t k = 0; k + 1 < hits.offsets.size(); ++k) {
      if (hits.offsets[k] == hits.offsets[k + 1]) continue;
      const Hit* best = nullptr;
      Long bestRank = 0, bestPatchRank = 0;
      for (std::uint32_t h = hits.offsets[k]; h < hits.offsets[k + 1]; ++h) {
        const Hit& hit = hits.hits[h];
        const Patch& pt = patches[static_cast<std::size_t>(hit.patch)];
        const Long count = walk.patches[static_cast<std::size_t>(pt.prim)];
        const Long rank = (walk.position[static_cast<std::size_t>(pt.prim)] - startPosition + n) % n;
        const Long patchRank =
            (startPatch >= 1 && startPatch <= count) ? (pt.patch - startPatch + count) % count : pt.patch - 1;
        if (best == nullptr || rank < bestRank || (rank == bestRank && patchRank < bestPatchRank)) {
          best = &hit;
          bestRank = rank;
          bestPatchRank = patchRank;
        }
      }
      choice[first + k] = best;
      const Patch& pt = patches[static_cast<std::size_t>(best->patch)];
      startPosition = walk.position[static_cast<std::size_t>(pt.prim)];
      startPatch = pt.patch - 1;
    }
  }
  return choice;
}

// Fields 18 and 20 of every cell read, in parallel: the crossing chosen, or
// lit (0.5 outside the cone) at the cell's own distance.
void WriteShadowFields(ProcedureHandler& handler, const ShadowWalk& walk, const TracedCells& traced,
                       const std::vector<Patch>& patches, const std::vector<const Hit*>& choice, CellTable& cellTable) {
  const Vec3& S = walk.source;
  const std::size_t nCells = traced.count;
  const std::size_t chunks = (nCells + kChunkCells - 1) / kChunkCells;
  InParallel(handler, chunks, [&](std::size_t chunk) {
    const std::size_t end = std::min(nCells, (chunk + 1) * kChunkCells);
    for (std::size_t k = chunk * kChunkCells; k < end; ++k) {
      const TracedCell& cell = traced.cells[k];
      if (cell.p == 0) continue;
      if (choice[k] != nullptr) {
        const Patch& pt = patches[static_cast<std::size_t>(choice[k]->patch)];
        RecordShadowHit(cellTable, cell.p, cell.i, cell.j, pt.prim, pt.patch, choice[k]->t, Ray(cell, S));
      } else {
        cellTable.set(cell.p, cell.i, cell.j, cellfield::Hidden, cell.inCone ? 0.0f : 0.5f);
        cellTable.set(cell.p, cell.i, cell.j, cellfield::Zbuffer, cell.distance);
      }
    }
  });
}

}  // namespace

void TraceShadowsIndexed(ProcedureHandler& handler, const ShadowWalk& walk, CellTable& cellTable,
                         const VbArray<float, 3>& primOutline) {
  const TracedCells cells = ReadCells(handler, walk, cellTable);
  const CandidatePatches candidates = ReadPatches(handler, walk, primOutline, cells.dMax);
  const PatchLookup lookup = IndexPatches(candidates, cells.dMax);
  const std::vector<ChunkHits> found = FindCrossings(handler, walk, cells, candidates.patches, lookup);
  const std::vector<const Hit*> choice = ChooseFirstCrossings(walk, candidates.patches, found, cells.count);
  WriteShadowFields(handler, walk, cells, candidates.patches, choice, cellTable);
}

}  // namespace qel
