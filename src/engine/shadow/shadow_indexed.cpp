// The shadow tracer for large models: an index of the patches' directions
// from the source finds, for every cell in parallel, all the patches its ray
// crosses, each confirmed by the test the plain walk uses (RayHitsQuad, its
// source-side terms computed once per patch, so the same bits). A sequential pass then takes, cell after cell, the crossing the
// plain walk would have met first, carrying its start position and patch on;
// only that choice is sequential: the tables are read and written in parallel.
//
// The obstacles' side (the patches, their reach and their index) is in
// obstacles.*.
#include <tbb/parallel_for.h>

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <utility>

#include "engine/core/cell_fields.h"
#include "engine/shadow/in_parallel.h"
#include "engine/shadow/obstacles.h"
#include "engine/shadow/shadow_walk.h"
#include "numerics/vb_error.h"
#include "numerics/vector_variant.h"

namespace qel {

namespace {

constexpr std::size_t kChunkCells = 64;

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
  const ObstaclePatch* patch = nullptr;
  double t = 0;
};

struct ChunkHits {
  std::vector<Hit> hits;
  std::vector<std::uint32_t> offsets;  // hits of cell k of the chunk: offsets[k] .. offsets[k + 1]
};

// Self-exclusion: the patch that carries the cell, or its whole primitive
// when that is a single patch.
bool Excluded(const ShadowWalk& walk, const TracedCell& cell, Long prim, Long patch) {
  if (prim != cell.p) return false;
  return walk.patches[static_cast<std::size_t>(cell.p)] == 1 || patch == OwnPatch(walk, cell.p, cell.i, cell.j);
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
    const Long p = prims[k];
    const Long nx = walk.nx[static_cast<std::size_t>(p)], ny = walk.ny[static_cast<std::size_t>(p)];
    const bool readable = ReadableInParallel(cellTable, p, nx, ny);
    // Column i of p read into its cells; gives its longest ray (infinite
    // when one is not finite). A readable column is read as runs of its
    // fields where they are stored.
    const auto column = [&](Long i) {
      constexpr int kFields[] = {cellfield::Distance, cellfield::AxisAngle, cellfield::CentreX, cellfield::CentreY,
                                 cellfield::CentreZ};
      const float* runs[std::size(kFields)] = {};
      if (readable)
        for (std::size_t f = 0; f < std::size(kFields); ++f)
          runs[f] = std::as_const(cellTable).columnRun(p, i, 1, ny, kFields[f]);
      const auto read = [&](std::size_t f, Long j) {
        return runs[f] != nullptr ? runs[f][j - 1] : cellTable(p, i, j, kFields[f]);
      };
      std::size_t c = firstCell[k] + static_cast<std::size_t>((i - 1) * ny);
      // The longest ray's length is taken once, from the largest sum of
      // squares; a sum that is not finite makes it infinite.
      double mostSum = 0;
      for (Long j = 1; j <= ny; ++j, ++c) {
        TracedCell cell;
        cell.distance = read(0, j);
        cell.inCone = !(read(1, j) > walk.plumeMaxAngle);
        for (std::size_t a = 0; a < 3; ++a) cell.centre[a] = read(2 + a, j);
        cell.p = p;
        cell.i = i;
        cell.j = j;
        cells[c] = cell;
        if (!cell.inCone) continue;
        const Vec3 d = Ray(cell, S);
        const double sum = Dot(d, d);
        if (!std::isfinite(sum)) {
          mostSum = std::numeric_limits<double>::infinity();
        } else if (sum > mostSum) {
          mostSum = sum;
        }
      }
      return mostSum != 0 ? std::pow(mostSum, 0.5) : 0.0;
    };
    // The columns of a large primitive (the one primitive of a turning step)
    // are read side by side when no read can fail; the largest of their
    // longest rays is the one the plain loop finds.
    double most = 0;
    if (readable) {
      std::vector<double> longestOf(static_cast<std::size_t>(nx));
      tbb::parallel_for(Long{1}, nx + 1, [&](Long i) { longestOf[static_cast<std::size_t>(i - 1)] = column(i); });
      for (const double m : longestOf) most = std::max(most, m);
    } else {
      // A read that fails leaves the cells after it unread.
      for (std::size_t c = firstCell[k]; c < firstCell[k + 1]; ++c) cells[c].p = 0;
      for (Long i = 1; i <= nx; ++i) most = std::max(most, column(i));
    }
    longest[k] = most;
  });
  const double dMax = longest.empty() ? 0 : *std::max_element(longest.begin(), longest.end());
  return TracedCells{std::move(cells), nCells, dMax};
}

// Where the walk starts its choice among a cell's crossings: the candidate
// position and the patch of the last crossing recorded.
struct WalkStart {
  Long position = 1;
  Long patch = 0;
};

// The walk: of a cell's crossings hits[first..last), the one met first from
// the start position (candidates) and the start patch (patches of each
// candidate); start then moves to it.
const Hit* ChooseCrossing(const ShadowWalk& walk, const std::vector<Hit>& hits, std::uint32_t first,
                          std::uint32_t last, WalkStart& start) {
  const Long n = walk.nPrims;
  const Hit* best = nullptr;
  Long bestRank = 0, bestPatchRank = 0;
  for (std::uint32_t h = first; h < last; ++h) {
    const Hit& hit = hits[h];
    const ObstaclePatch& pt = *hit.patch;
    const Long count = walk.patches[static_cast<std::size_t>(pt.prim)];
    const Long rank = (walk.position[static_cast<std::size_t>(pt.prim)] - start.position + n) % n;
    const Long patchRank =
        (start.patch >= 1 && start.patch <= count) ? (pt.patch - start.patch + count) % count : pt.patch - 1;
    if (best == nullptr || rank < bestRank || (rank == bestRank && patchRank < bestPatchRank)) {
      best = &hit;
      bestRank = rank;
      bestPatchRank = patchRank;
    }
  }
  start.position = walk.position[static_cast<std::size_t>(best->patch->prim)];
  start.patch = best->patch->patch - 1;
  return best;
}

// Writes fields 18 and 20 of the cells a task walks, a column's runs at a
// time where the column lies inside the table (its planes are made before
// the tasks start, so nothing is widened), cell by cell elsewhere.
class ShadowFieldWriter {
 public:
  ShadowFieldWriter(const ShadowWalk& walk, CellTable& cellTable) : walk_(walk), cellTable_(cellTable) {}

  // The crossing chosen, or lit (0.5 outside the cone) at the cell's own
  // distance; nothing for a cell that could not be read.
  void write(const Vec3& S, const TracedCell& cell, const Hit* chosen) {
    if (cell.p == 0) return;
    if (chosen != nullptr) {
      const ObstaclePatch& pt = *chosen->patch;
      // As RecordShadowHit writes them.
      store(cell, static_cast<float>(chosen->t * NormV(Ray(cell, S))), ShadowHitCode(pt.prim, pt.patch));
      return;
    }
    store(cell, cell.distance, cell.inCone ? 0.0f : 0.5f);
  }

 private:
  void store(const TracedCell& cell, float zbuffer, float hidden) {
    if (cell.p != p_ || cell.i != i_) {
      p_ = cell.p;
      i_ = cell.i;
      zbuffer_ = hidden_ = nullptr;
      const Long ny = walk_.ny[static_cast<std::size_t>(p_)];
      const auto inside = [&](int f) {
        return cellTable_.contains(p_, i_, 1, f) && cellTable_.contains(p_, i_, ny, f);
      };
      if (ny >= 1 && inside(cellfield::Zbuffer) && inside(cellfield::Hidden)) {
        zbuffer_ = cellTable_.columnRef(p_, i_, 1, ny, cellfield::Zbuffer);
        hidden_ = cellTable_.columnRef(p_, i_, 1, ny, cellfield::Hidden);
        run_ = ny;
      }
    }
    if (zbuffer_ != nullptr && cell.j >= 1 && cell.j <= run_) {
      zbuffer_[cell.j - 1] = zbuffer;
      hidden_[cell.j - 1] = hidden;
      return;
    }
    cellTable_.set(cell.p, cell.i, cell.j, cellfield::Zbuffer, zbuffer);
    cellTable_.set(cell.p, cell.i, cell.j, cellfield::Hidden, hidden);
  }

  const ShadowWalk& walk_;
  CellTable& cellTable_;
  Long p_ = 0, i_ = 0, run_ = 0;
  float* zbuffer_ = nullptr;
  float* hidden_ = nullptr;
};

// What a chunk's task left to the walk in order: the start is carried from
// chunk to chunk, and a cell with several crossings needs it. The task
// chooses and writes every cell from its first cell of a single crossing on
// (that crossing sets the start) and every cell without crossings; the
// cells of several crossings before it wait for the start carried in.
struct ChunkWalk {
  bool done = false;            // the task ran to its end
  std::size_t settledFrom = 0;  // the chunk's first cell of a single crossing (its size when none)
  WalkStart end;                // the start after the chunk's last crossing, when settledFrom is inside the chunk
  ChunkHits hits;               // kept for the cells that wait
};

// Every crossing of every cell inside the cone, in parallel, a chunk of
// cells per task, each task choosing and writing what it can (ChunkWalk).
std::vector<ChunkWalk> TraceChunks(ProcedureHandler& handler, const ShadowWalk& walk, const TracedCells& traced,
                                   const CallObstacles& obstacles, CellTable& cellTable) {
  const Vec3& S = walk.source;
  const std::size_t nCells = traced.count;
  const std::size_t chunks = (nCells + kChunkCells - 1) / kChunkCells;
  std::vector<ChunkWalk> walked(chunks);
  InParallel(handler, chunks, [&](std::size_t chunk) {
    ChunkWalk out;  // filled here, then moved: neighbouring chunks share no cache line while they grow
    ChunkHits& found = out.hits;
    const std::size_t begin = chunk * kChunkCells, end = std::min(nCells, begin + kChunkCells);
    found.offsets.reserve(end - begin + 1);
    found.hits.reserve(2 * (end - begin));
    found.offsets.push_back(0);
    for (std::size_t k = begin; k < end; ++k) {
      const TracedCell& cell = traced.cells[k];
      if (cell.p != 0 && cell.inCone) {
        const Vec3 d = Ray(cell, S);
        for (const PatchLookup* lookup : {&obstacles.untraced(), &obstacles.traced}) {
          auto test = [&](std::int32_t id) {
            const PatchTest& pt = lookup->tests[static_cast<std::size_t>(id)];
            if (Excluded(walk, cell, pt.prim, pt.patch)) return;
            double t = 0;
            if (PreparedQuadHit(d, pt.quad, t)) found.hits.push_back(Hit{&lookup->patches[static_cast<std::size_t>(id)], t});
          };
          lookup->index.forEachCandidate(d.v, test);
          for (std::int32_t id : lookup->everyCell) test(id);
        }
      }
      found.offsets.push_back(static_cast<std::uint32_t>(found.hits.size()));
    }
    out.settledFrom = end - begin;
    ShadowFieldWriter writer(walk, cellTable);
    for (std::size_t k = 0; k < end - begin; ++k) {
      const std::uint32_t first = found.offsets[k], last = found.offsets[k + 1];
      if (last - first == 1 && out.settledFrom == end - begin) out.settledFrom = k;
      if (first == last) {
        writer.write(S, traced.cells[begin + k], nullptr);
      } else if (k >= out.settledFrom) {
        writer.write(S, traced.cells[begin + k], ChooseCrossing(walk, found.hits, first, last, out.end));
      }
    }
    out.done = true;
    walked[chunk] = std::move(out);
  });
  return walked;
}

// The walk in order over what the tasks left: the cells of several crossings
// before each chunk's first single one, from the start carried in. A chunk
// whose task failed leaves all its cells lit.
void FinishWalk(const ShadowWalk& walk, const TracedCells& traced, const std::vector<ChunkWalk>& walked,
                CellTable& cellTable) {
  const Vec3& S = walk.source;
  WalkStart start;
  ShadowFieldWriter writer(walk, cellTable);
  for (std::size_t chunk = 0; chunk < walked.size(); ++chunk) {
    const ChunkWalk& w = walked[chunk];
    const std::size_t begin = chunk * kChunkCells, end = std::min(traced.count, begin + kChunkCells);
    if (!w.done) {
      for (std::size_t k = begin; k < end; ++k) writer.write(S, traced.cells[k], nullptr);
      continue;
    }
    for (std::size_t k = 0; k < w.settledFrom; ++k) {
      const std::uint32_t first = w.hits.offsets[k], last = w.hits.offsets[k + 1];
      if (first != last)
        writer.write(S, traced.cells[begin + k], ChooseCrossing(walk, w.hits.hits, first, last, start));
    }
    if (w.settledFrom < end - begin) start = w.end;
  }
}

}  // namespace

void TraceShadowsIndexed(ProcedureHandler& handler, const ShadowWalk& walk, CellTable& cellTable,
                         const VbArray<float, 3>& primOutline, ObstacleCache& kept) {
  const TracedCells cells = ReadCells(handler, walk, cellTable);
  const CallObstacles obstacles = ReadObstacles(handler, walk, primOutline, cells.dMax, kept);
  const std::vector<ChunkWalk> walked = TraceChunks(handler, walk, cells, obstacles, cellTable);
  FinishWalk(walk, cells, walked, cellTable);
}

}  // namespace qel
