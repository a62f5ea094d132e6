// Why no crossing is lost: the index only answers "which patches' boxes may
// the segment touch" (each patch covered by the boxes of its triangles'
// pieces), so each box is grown by how far from the patch a segment can pass
// and still be reported as crossing it. For a triangle the
// test reports (corner v0, edges e1, e2, w = v0 - o, n = e1 x e2), rounding
// moves the reported point off the segment by at most
//   44 u |d| |w| |e1| |e2| / |n . w|       (u = 2^-53)
// because a hit needs |n . w| < |n . d| as computed, and every term of the
// solve carries an error below 11 u times those lengths. The box takes 100 u
// for that, plus a margin of 1e-9 of the model's size for the rounding of
// corners, of the pieces' cut points and of the index's projection. A triangle whose plane passes through the
// source (n . w = 0) has no such bound: its patch is tried for every cell, as
// are patches whose corners are not finite. A triangle whose computed normal
// is zero is never reported, so a patch of two such triangles is left out.
// A reach or margin sized for longer rays or a larger model only grows the
// box, which is why kept patches serve any call within their bounds.
#include "engine/shadow/obstacles.h"

#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <limits>
#include <utility>

#include "engine/shadow/in_parallel.h"
#include "engine/shadow/shadow_walk.h"
#include "numerics/vector_variant.h"

namespace qel {

namespace {

constexpr double kUnitRoundoff = std::numeric_limits<double>::epsilon() / 2;
constexpr double kReachFactor = 100 * kUnitRoundoff;
constexpr double kMargin = 1e-9;        // of the model's size
constexpr double kLargestReach = 1e-3;  // of the model's size; beyond, the patch is tried for every cell
// Kept patches are sized for rays and a model twice the call's, so that the
// next steps of a turning primitive find them still valid.
constexpr double kKeptSlack = 2;
// The direction grid: cells along a face's edge per square root of the
// patches indexed, kMinGridSide to kMaxGridSide; patches cut into pieces about
// kPieceCells cells wide.
constexpr double kGridCellsPerRootPatch = 2;
constexpr int kMinGridSide = 16, kMaxGridSide = 512;
constexpr double kPieceCells = 32;

bool Finite(const Vec3& v) { return std::isfinite(v(1)) && std::isfinite(v(2)) && std::isfinite(v(3)); }

bool SameBits(const Vec3& a, const Vec3& b) {
  for (std::size_t k = 0; k < 3; ++k)
    if (std::bit_cast<std::uint64_t>(a.v[k]) != std::bit_cast<std::uint64_t>(b.v[k])) return false;
  return true;
}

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

bool Traced(const ShadowWalk& walk, Long q) { return q >= walk.first && q <= walk.last; }

// The patches of prims in their order; each traced primitive's reaches hold
// for rays up to dMaxTraced, the others' up to dMaxUntraced.
struct ReadPatches {
  std::vector<ObstaclePatch> patches;
  std::vector<PatchBound> bounds;
  std::vector<std::size_t> firstPatch;  // of each primitive, then the count
  std::vector<char> failed;             // of each primitive: its read raised an error

  ReadPatches(ProcedureHandler& handler, const ShadowWalk& walk, const VbArray<float, 3>& primOutline,
              const std::vector<Long>& prims, double dMaxTraced, double dMaxUntraced)
      : firstPatch{0}, failed(prims.size(), 0) {
    const Vec3& S = walk.source;
    for (Long q : prims)
      firstPatch.push_back(firstPatch.back() + static_cast<std::size_t>(walk.patches[static_cast<std::size_t>(q)]));
    patches.resize(firstPatch.back());
    bounds.resize(patches.size());  // Never until read
    InParallel(handler, prims.size(), [&](std::size_t c) {
      const Long q = prims[c];
      const double dMax = Traced(walk, q) ? dMaxTraced : dMaxUntraced;
      try {
        for (std::size_t k = firstPatch[c]; k < firstPatch[c + 1]; ++k) {
          const auto s = static_cast<Long>(k - firstPatch[c]) + 1;
          ObstaclePatch& pt = patches[k];
          pt = ObstaclePatch{q,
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
      } catch (...) {
        failed[c] = 1;
        throw;
      }
    });
  }

  // The patches of the primitives traced (or not) moved into lookup.
  void moveInto(PatchLookup& lookup, const ShadowWalk& walk, const std::vector<Long>& prims, bool traced) {
    for (std::size_t c = 0; c < prims.size(); ++c) {
      if (Traced(walk, prims[c]) != traced) continue;
      for (std::size_t k = firstPatch[c]; k < firstPatch[c + 1]; ++k) {
        lookup.patches.push_back(std::move(patches[k]));
        lookup.bounds.push_back(bounds[k]);
      }
    }
  }
};

double Farthest(const std::vector<PatchBound>& bounds) {
  double farthest = 0;
  for (const PatchBound& b : bounds) farthest = std::max(farthest, b.farthest);
  return farthest;
}

// The pieces of a triangle, each with its box grown by grow: the triangle is
// cut in two across its longest edge until each piece looks no wider from
// the source than about kPieceCells cells of the direction grid (angle2 the
// square of that angle), at most 2^kMaxCuts pieces. The grid lists a piece
// in the cells its projection covers where the face sees it whole in front
// of the source, and in those of its box elsewhere, where small pieces keep
// the box tight. The pieces cover the triangle; the rounding of the cut
// points lies far inside the grid's slack.
constexpr int kMaxCuts = 7;

void PieceBoxes(const Vec3& S, const Vec3& a, const Vec3& b, const Vec3& c, double angle2, double grow, int cuts,
                std::vector<Box3>& out, std::vector<GridTriangle>& triangles) {
  const auto distance2 = [&](const Vec3& v) { return Dot(v - S, v - S); };
  const double ab = Dot(b - a, b - a), bc = Dot(c - b, c - b), ca = Dot(a - c, a - c);
  const double longest = std::max({ab, bc, ca});
  const double nearest = std::min({distance2(a), distance2(b), distance2(c)});
  if (cuts == kMaxCuts || !(longest > angle2 * nearest)) {
    Box3 box;
    for (std::size_t x = 0; x < 3; ++x) {
      box.lo[x] = std::min({a.v[x], b.v[x], c.v[x]}) - grow;
      box.hi[x] = std::max({a.v[x], b.v[x], c.v[x]}) + grow;
    }
    out.push_back(box);
    triangles.push_back(GridTriangle{a.v, b.v, c.v, grow});
    return;
  }
  const auto mid = [](const Vec3& p, const Vec3& q) { return 0.5 * (p + q); };
  if (longest == ab) {
    const Vec3 m = mid(a, b);
    PieceBoxes(S, a, m, c, angle2, grow, cuts + 1, out, triangles);
    PieceBoxes(S, m, b, c, angle2, grow, cuts + 1, out, triangles);
  } else if (longest == bc) {
    const Vec3 m = mid(b, c);
    PieceBoxes(S, a, b, m, angle2, grow, cuts + 1, out, triangles);
    PieceBoxes(S, a, m, c, angle2, grow, cuts + 1, out, triangles);
  } else {
    const Vec3 m = mid(c, a);
    PieceBoxes(S, a, b, m, angle2, grow, cuts + 1, out, triangles);
    PieceBoxes(S, m, b, c, angle2, grow, cuts + 1, out, triangles);
  }
}

// Cells along an edge of a face of the direction grid: finer as there are
// more patches to tell apart.
int GridSide(std::size_t indexed) {
  const double side = kGridCellsPerRootPatch * std::sqrt(static_cast<double>(indexed));
  return static_cast<int>(std::clamp(side, static_cast<double>(kMinGridSide), static_cast<double>(kMaxGridSide)));
}

// Each patch is prepared for the ray test from the source S, and its
// triangles' pieces, grown by its reach and a margin of the model's size,
// go into the direction grid; a patch whose reach is too large for a useful
// box is tried for every cell.
void IndexPatches(PatchLookup& lookup, const Vec3& S, double size) {
  const double margin = kMargin * size;
  const std::size_t n = lookup.patches.size();
  lookup.tests.resize(n);
  lookup.everyCell.clear();
  std::size_t indexed = 0;
  for (std::size_t k = 0; k < n; ++k) {
    const PatchBound& b = lookup.bounds[k];
    if (b.kind == PatchBound::Kind::Never) continue;
    if (b.kind == PatchBound::Kind::EveryCell || !(b.reach <= kLargestReach * size)) {
      lookup.everyCell.push_back(static_cast<std::int32_t>(k));
      continue;
    }
    ++indexed;
  }
  const int side = GridSide(indexed);
  const double angle = kPieceCells * 2.0 / side;
  const double angle2 = angle * angle;
  constexpr std::size_t kPatchesPerTask = 32;
  const std::size_t tasks = (n + kPatchesPerTask - 1) / kPatchesPerTask;
  std::vector<std::vector<Box3>> boxesOf(tasks);
  std::vector<std::vector<GridTriangle>> trianglesOf(tasks);
  std::vector<std::int32_t> boxCount(n, 0);
  tbb::parallel_for(std::size_t{0}, tasks, [&](std::size_t t) {
    std::vector<Box3>& boxes = boxesOf[t];
    std::vector<GridTriangle>& triangles = trianglesOf[t];
    for (std::size_t k = t * kPatchesPerTask; k < std::min(n, (t + 1) * kPatchesPerTask); ++k) {
      const ObstaclePatch& pt = lookup.patches[k];
      const PatchBound& b = lookup.bounds[k];
      lookup.tests[k] = PatchTest{pt.prim, pt.patch, PrepareQuad(S, pt.p1, pt.p2, pt.p3, pt.p4)};
      if (b.kind != PatchBound::Kind::Indexed || !(b.reach <= kLargestReach * size)) continue;
      const std::size_t before = boxes.size();
      const double grow = b.reach + margin;
      PieceBoxes(S, pt.p4, pt.p1, pt.p3, angle2, grow, 0, boxes, triangles);
      PieceBoxes(S, pt.p2, pt.p3, pt.p1, angle2, grow, 0, boxes, triangles);
      boxCount[k] = static_cast<std::int32_t>(boxes.size() - before);
    }
  });
  std::vector<Box3> boxes;
  std::vector<GridTriangle> triangles;
  std::vector<std::int32_t> firstBox(n + 1, 0);
  for (std::size_t k = 0; k < n; ++k) firstBox[k + 1] = firstBox[k] + boxCount[k];
  boxes.reserve(static_cast<std::size_t>(firstBox[n]));
  triangles.reserve(boxes.capacity());
  for (const std::vector<Box3>& part : boxesOf) boxes.insert(boxes.end(), part.begin(), part.end());
  for (const std::vector<GridTriangle>& part : trianglesOf) triangles.insert(triangles.end(), part.begin(), part.end());
  // The grid's slack covers the rounding of the pieces' corners and of the
  // boxes seen from the source, at the scale of the model and of the source's
  // coordinates.
  const double far = size + std::max({std::fabs(S(1)), std::fabs(S(2)), std::fabs(S(3))});
  lookup.index = DirectionGrid(S.v, boxes, triangles, firstBox, margin + 16 * kUnitRoundoff * far, side);
}

// The kept patches serve this call: same source, range and counts, rays no
// longer than they were sized for.
bool StillValid(const ObstacleCache& cache, const ShadowWalk& walk, double dMax) {
  return cache.valid && cache.nPrims == walk.nPrims && cache.thrPrim == walk.thrPrim && cache.first == walk.first &&
         cache.last == walk.last && SameBits(cache.source, walk.source) && cache.patchCounts == walk.patches &&
         dMax <= cache.dMaxBound;
}

// Every kept corner as the outline holds it now, to the bit.
bool KeptCornersUnchanged(const std::vector<ObstaclePatch>& kept, const VbArray<float, 3>& primOutline) {
  std::atomic<bool> same{true};
  tbb::parallel_for(tbb::blocked_range<std::size_t>(0, kept.size()), [&](const tbb::blocked_range<std::size_t>& r) {
    for (std::size_t k = r.begin(); k != r.end() && same.load(std::memory_order_relaxed); ++k) {
      const ObstaclePatch& pt = kept[k];
      try {
        if (!SameBits(PatchCorner(primOutline, pt.prim, pt.patch, 1), pt.p1) ||
            !SameBits(PatchCorner(primOutline, pt.prim, pt.patch, 2), pt.p2) ||
            !SameBits(PatchCorner(primOutline, pt.prim, pt.patch, 3), pt.p3) ||
            !SameBits(PatchCorner(primOutline, pt.prim, pt.patch, 4), pt.p4))
          same.store(false, std::memory_order_relaxed);
      } catch (const std::exception&) {
        same.store(false, std::memory_order_relaxed);
      }
    }
  });
  return same.load();
}

}  // namespace

CallObstacles ReadObstacles(ProcedureHandler& handler, const ShadowWalk& walk, const VbArray<float, 3>& primOutline,
                            double dMax, ObstacleCache& cache) {
  CallObstacles out;
  std::vector<Long> prims, tracedPrims;
  for (Long q = 1; q <= walk.nPrims; ++q) {
    if (q == walk.thrPrim) continue;
    prims.push_back(q);
    if (Traced(walk, q)) tracedPrims.push_back(q);
  }
  const bool keepable = prims.size() > tracedPrims.size() && std::isfinite(dMax);
  if (!keepable) cache.valid = false;

  if (keepable && StillValid(cache, walk, dMax) && KeptCornersUnchanged(cache.lookup.patches, primOutline)) {
    ++cache.reuses;
    ReadPatches read(handler, walk, primOutline, tracedPrims, dMax, dMax);
    read.moveInto(out.traced, walk, tracedPrims, true);
    const double size = std::max({dMax, cache.farthest, Farthest(out.traced.bounds)});
    if (!(size <= cache.sizeBound)) {
      cache.sizeBound = kKeptSlack * size;
      IndexPatches(cache.lookup, walk.source, cache.sizeBound);
    }
    IndexPatches(out.traced, walk.source, size);
    out.kept = &cache.lookup;
    return out;
  }

  const double dMaxUntraced = keepable ? kKeptSlack * dMax : dMax;
  ReadPatches read(handler, walk, primOutline, prims, dMax, dMaxUntraced);
  const double size = std::max(dMax, Farthest(read.bounds));
  bool untracedFailed = false;
  for (std::size_t c = 0; c < prims.size(); ++c) untracedFailed |= read.failed[c] != 0 && !Traced(walk, prims[c]);
  read.moveInto(out.traced, walk, prims, true);
  read.moveInto(out.untracedNow, walk, prims, false);
  IndexPatches(out.traced, walk.source, size);
  if (!keepable || untracedFailed) {
    cache.valid = false;
    IndexPatches(out.untracedNow, walk.source, size);
    return out;
  }
  cache.nPrims = walk.nPrims;
  cache.thrPrim = walk.thrPrim;
  cache.first = walk.first;
  cache.last = walk.last;
  cache.source = walk.source;
  cache.patchCounts = walk.patches;
  cache.dMaxBound = dMaxUntraced;
  cache.sizeBound = kKeptSlack * size;
  cache.farthest = Farthest(out.untracedNow.bounds);
  cache.lookup = std::move(out.untracedNow);
  IndexPatches(cache.lookup, walk.source, cache.sizeBound);
  cache.valid = true;
  out.kept = &cache.lookup;
  return out;
}

}  // namespace qel
