#pragma once
// The obstacles of the indexed tracer: the patches of every candidate
// primitive, each with how far from it a crossing reported by the ray test
// can lie, prepared for the ray test from the source, and an index of the
// directions from the source in which their boxes grown by that reach lie.
//
// A turning step traces one primitive while all the others stay where they
// were, so the patches of the primitives a call does not trace are kept with
// their index from call to call (ObstacleCache). They are used again only
// while the source, the primitives' patch counts and every kept corner are
// bit for bit the same and no ray is longer than the one the kept reaches
// were sized for; the index answers a superset of the exact one, and every
// crossing is confirmed by the ray test itself, so the results never depend
// on whether the kept obstacles were used.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/core/procedure_handler.h"
#include "engine/shadow/direction_grid.h"
#include "engine/shadow/prepared_quad.h"
#include "numerics/vb_array.h"
#include "numerics/vb_types.h"
#include "numerics/vec3.h"

namespace qel {

struct ShadowWalk;

struct ObstaclePatch {
  Long prim = 0, patch = 0;
  Vec3 p1, p2, p3, p4;
};

// What a patch's box is: the patch can never be reported, it is tried for
// every cell, or it sits in the index under its box.
struct PatchBound {
  enum class Kind { Never, EveryCell, Indexed } kind = Kind::Never;
  double reach = 0;
  double farthest = 0;  // of its corners from the source
};

// What the ray test of a patch needs, side by side.
struct PatchTest {
  Long prim = 0, patch = 0;
  PreparedQuad quad;  // from the source
};

// Where a ray's crossings with a set of patches are sought: the index of the
// grown boxes' directions (its items are the patches), and the patches tried
// for every cell.
struct PatchLookup {
  std::vector<ObstaclePatch> patches;
  std::vector<PatchBound> bounds;  // of each patch
  std::vector<PatchTest> tests;    // of each patch, once indexed
  DirectionGrid index;
  std::vector<std::int32_t> everyCell;  // patches tried for every cell
};

// The patches of the primitives a tracing call left untraced, kept for the
// next call, with what they were read under.
struct ObstacleCache {
  bool valid = false;
  Long nPrims = 0, thrPrim = 0, first = 1, last = 0;
  Vec3 source;
  std::vector<Long> patchCounts;  // the walk's, every primitive
  double dMaxBound = 0;           // the kept reaches hold for rays up to this long
  double sizeBound = 0;           // the kept boxes' margin holds for models up to this size
  double farthest = 0;            // of the kept corners from the source
  PatchLookup lookup;
  std::size_t reuses = 0;  // calls that found the kept patches still valid
};

// The obstacles of one tracing call: the traced primitives' patches, and the
// others' (kept from an earlier call or read now).
struct CallObstacles {
  PatchLookup traced, untracedNow;
  const PatchLookup* kept = nullptr;  // the cache's, when it serves for the untraced
  const PatchLookup& untraced() const { return kept != nullptr ? *kept : untracedNow; }
};

// Reads the patches of every candidate but the thruster (errors reported
// through the handler, in candidate order) or takes the untraced ones from
// the cache, and indexes them; dMax is the longest ray of the call's cells.
CallObstacles ReadObstacles(ProcedureHandler& handler, const ShadowWalk& walk, const VbArray<float, 3>& primOutline,
                            double dMax, ObstacleCache& cache);

}  // namespace qel
