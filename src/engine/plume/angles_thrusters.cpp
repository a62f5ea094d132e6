#include "engine/plume/angles_thrusters.h"

#include <tbb/blocked_range.h>
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/cell_counts.h"
#include "engine/core/cell_fields.h"
#include "engine/core/cells_in_parallel.h"
#include "engine/core/pass_scope.h"
#include "engine/core/procedure_handler.h"
#include "numerics/angles.h"
#include "numerics/constants.h"
#include "numerics/vb_error.h"
#include "numerics/vec3.h"
#include "numerics/vector_variant.h"
#include "numerics/warning_log.h"

namespace qel {

namespace {
struct Frame {
  Vec3 source, axis, azimuthOrigin, declination;
};

Vec3 FrameRow(const VbArray<Variant, 2>& thrFrame, int row) {
  return Vec3(thrFrame(row, 1).toDouble(), thrFrame(row, 2).toDouble(), thrFrame(row, 3).toDouble());
}

double ArcCosDeg(double x) { return ArcCos(Variant(x)).toDouble() / kDegree; }

// Azimuth of the direction v around the axis, 0 to 360 degrees, 90 towards
// the declination axis.
double AzimuthDeg(const Frame& f, const Vec3& v) {
  const auto x = static_cast<Single>(Dot3V(v, f.azimuthOrigin));
  const auto y = static_cast<Single>(Dot3V(v, f.declination));
  double phi = static_cast<double>(Atan2(x, y)) / kDegree;
  if (phi > 360) phi -= 360;
  if (phi < 0) phi += 360;
  return phi;
}

// The fields a cell gets, in the order of their writes.
constexpr int kCellFields[] = {cellfield::Distance,   cellfield::IncidenceOld, cellfield::Incidence,
                               cellfield::SolidAngle, cellfield::AxisAngle,    cellfield::Declination,
                               cellfield::Azimuth};
constexpr int kCornerFields[] = {cornerfield::AxisAngle + 1, cornerfield::Azimuth + 1,   cornerfield::AxisAngle + 2,
                                 cornerfield::Azimuth + 2,   cornerfield::AxisAngle + 3, cornerfield::Azimuth + 3,
                                 cornerfield::AxisAngle + 4, cornerfield::Azimuth + 4};

// One cell's fields, computed before they are written. Left uninitialised:
// the buffer of a pass is written cell by cell before it is read, and
// clearing it first would be a serial sweep of its own.
struct CellAngles {
  std::array<float, std::size(kCellFields)> cell;
  std::array<float, std::size(kCornerFields)> corner;
};

// The directions a run of cells carries from one cell to the next; carried
// tells whether v holds the direction of an earlier corner.
struct Directions {
  Vec3 u, w, v;
  bool carried = false;
};

// What a run of consecutive cells computed apart from the others.
struct Chunk {
  bool plain = false;         // a cell needs the port or raised an error
  bool needsCarried = false;  // a corner took v before any corner of the run set it
  Directions last;            // the directions after its last cell
};

// Cells per run of the parallel pass.
constexpr std::size_t kChunkCells = 64;

class AnglesPass {
 public:
  AnglesPass(UserPort& port, CellTable& cells, CellTable& corners, const Frame& frame, CompatRelease compatRelease)
      : port_(port), cells_(cells), corners_(corners), f_(frame), compat_(compatRelease) {}

  void cell(Long p, Long i, Long j, bool withCorners) {
    const Vec3 c = cells_.centre(p, i, j);
    const Vec3 n = cells_.normal(p, i, j);
    const double area = cells_(p, i, j, cellfield::Area);
    double d = 0, back = 0;
    Normalise1(c - f_.source, u_, d);
    Normalise1(f_.source - c, w_, back);
    auto put = [&](int field, double v) { cells_.set(p, i, j, field, static_cast<float>(v)); };
    put(cellfield::Distance, d);
    if (d == 0) {
      // No direction to the cell: its angles and solid angle mean nothing.
      for (int field : {cellfield::Incidence, cellfield::AxisAngle, cellfield::Declination, cellfield::Azimuth,
                        cellfield::SolidAngle, cellfield::IncidenceOld})
        put(field, 0);
      PetiteErreur(port_,
                   "_Cell centre at the thruster source point, angles "
                   "set to 0: primitive " +
                       std::to_string(p) + " cell " + std::to_string(i) + " " + std::to_string(j));
    } else {
      put(cellfield::IncidenceOld, ArcCosDeg(Dot3V(u_, n)));
      put(cellfield::Incidence, ArcCosDeg(compat_.incidenceFromThrusterSide() ? Dot3V(u_, n) : Dot3V(w_, n)));
      // The solid angle takes the incidence as stored, folded onto the front
      // face.
      double theta = cells_(p, i, j, cellfield::Incidence);
      if (theta > 90) theta = 180 - theta;
      put(cellfield::SolidAngle, area * std::cos(theta * kDegree) / (d * d));
      put(cellfield::AxisAngle, Acos(port_, Dot3V(u_, f_.axis)) / kDegree);
      put(cellfield::Declination, ArcCosDeg(Dot3V(f_.axis, u_)));
      put(cellfield::Azimuth, AzimuthDeg(f_, u_));
    }
    if (!withCorners) return;
    for (int k = 1; k <= 4; ++k) {
      const Vec3 q = corners_.corner(p, i, j, k);
      double len = 0;
      // A corner at the source point keeps the previous corner's direction.
      Normalise1(q - f_.source, v_, len);
      corners_.set(p, i, j, cornerfield::AxisAngle + k, static_cast<float>(ArcCosDeg(Dot3V(f_.axis, v_))));
      corners_.set(p, i, j, cornerfield::Azimuth + k, static_cast<float>(AzimuthDeg(f_, v_)));
    }
  }

  // Every cell of p computed in parallel, then written, keeping the plain
  // loop's directions from cell to cell. False, with nothing written, when
  // the plain loop must run: a cell would show or log a message, an error
  // would be raised, or no cell is computed.
  bool cellsInParallel(Long p) {
    CellCounts n;
    try {
      n = ReadCellCounts(cells_, p);
    } catch (const VbError&) {
      return false;
    }
    if (n.nx < 1 || n.ny < 1 || !writable(p, n)) return false;
    const std::size_t ny = static_cast<std::size_t>(n.ny);
    const std::size_t count = static_cast<std::size_t>(n.nx) * ny;
    // Every cell of a chunk that is not plain is written before it is read.
    const auto out = std::make_unique_for_overwrite<CellAngles[]>(count);
    std::vector<Chunk> chunks((count + kChunkCells - 1) / kChunkCells);
    tbb::parallel_for(std::size_t{0}, chunks.size(),
                      [&](std::size_t c) { chunks[c] = run(p, ny, count, c, Directions{}, out.get()); });
    for (const Chunk& c : chunks)
      if (c.plain) return false;
    // A run that used the direction carried in from before it is computed
    // again with it.
    Directions carried{u_, w_, v_, true};
    for (std::size_t c = 0; c < chunks.size(); ++c) {
      if (chunks[c].needsCarried) chunks[c] = run(p, ny, count, c, carried, out.get());
      const Directions& last = chunks[c].last;
      carried.u = last.u;
      carried.w = last.w;
      if (last.carried) carried.v = last.v;
    }
    cells_.makePlanes(p, n.nx, n.ny, kCellFields);
    corners_.makePlanes(p, n.nx, n.ny, kCornerFields);
    // Written a block of columns per task, a field at a time, each column
    // as a run (the planes are made and every cell lies inside).
    tbb::parallel_for(tbb::blocked_range<Long>(1, n.nx + 1), [&](const tbb::blocked_range<Long>& columns) {
      const auto first = static_cast<std::size_t>(columns.begin() - 1) * ny;
      for (std::size_t f = 0; f < std::size(kCellFields); ++f) {
        std::size_t k = first;
        for (Long i = columns.begin(); i != columns.end(); ++i) {
          float* run = cells_.columnRef(p, i, 1, n.ny, kCellFields[f]);
          for (std::size_t j = 0; j < ny; ++j, ++k) run[j] = out[k].cell[f];
        }
      }
      for (std::size_t f = 0; f < std::size(kCornerFields); ++f) {
        std::size_t k = first;
        for (Long i = columns.begin(); i != columns.end(); ++i) {
          float* run = corners_.columnRef(p, i, 1, n.ny, kCornerFields[f]);
          for (std::size_t j = 0; j < ny; ++j, ++k) run[j] = out[k].corner[f];
        }
      }
    });
    u_ = carried.u;
    w_ = carried.w;
    v_ = carried.v;
    return true;
  }

 private:
  // Every field the cells of p get lies inside both tables.
  bool writable(Long p, const CellCounts& n) const {
    for (int f : kCellFields)
      if (!cells_.contains(p, 1, 1, f) || !cells_.contains(p, n.nx, n.ny, f)) return false;
    for (int f : kCornerFields)
      if (!corners_.contains(p, 1, 1, f) || !corners_.contains(p, n.nx, n.ny, f)) return false;
    return true;
  }

  // Cells c * kChunkCells onwards of p, from the directions dirs, into out.
  Chunk run(Long p, std::size_t ny, std::size_t count, std::size_t c, Directions dirs, CellAngles* out) const {
    Chunk chunk;
    const std::size_t end = std::min(count, (c + 1) * kChunkCells);
    try {
      for (std::size_t k = c * kChunkCells; k < end && !chunk.plain; ++k) {
        const Long i = static_cast<Long>(k / ny) + 1, j = static_cast<Long>(k % ny) + 1;
        chunk.plain = !quietCell(p, i, j, dirs, chunk.needsCarried, out[k]);
      }
    } catch (const VbError&) {
      chunk.plain = true;
    }
    chunk.last = dirs;
    return chunk;
  }

  // cell() without writing: false when the cell needs the port.
  bool quietCell(Long p, Long i, Long j, Directions& dirs, bool& needsCarried, CellAngles& r) const {
    const Vec3 c = cells_.centre(p, i, j);
    const Vec3 n = cells_.normal(p, i, j);
    const double area = cells_(p, i, j, cellfield::Area);
    double d = 0, back = 0;
    Normalise1(c - f_.source, dirs.u, d);
    Normalise1(f_.source - c, dirs.w, back);
    if (d == 0) return false;
    const double axisCos = Dot3V(dirs.u, f_.axis);
    if (!AcosIsQuiet(axisCos)) return false;
    auto put = [&](std::size_t slot, double v) { r.cell[slot] = static_cast<float>(v); };
    put(0, d);
    put(1, ArcCosDeg(Dot3V(dirs.u, n)));
    put(2, ArcCosDeg(compat_.incidenceFromThrusterSide() ? Dot3V(dirs.u, n) : Dot3V(dirs.w, n)));
    double theta = r.cell[2];
    if (theta > 90) theta = 180 - theta;
    put(3, area * std::cos(theta * kDegree) / (d * d));
    put(4, Acos(port_, axisCos) / kDegree);
    put(5, ArcCosDeg(Dot3V(f_.axis, dirs.u)));
    put(6, AzimuthDeg(f_, dirs.u));
    for (int k = 1; k <= 4; ++k) {
      const Vec3 q = corners_.corner(p, i, j, k);
      double len = 0;
      Normalise1(q - f_.source, dirs.v, len);
      if (len != 0) {
        dirs.carried = true;
      } else if (!dirs.carried) {
        needsCarried = true;
      }
      r.corner[static_cast<std::size_t>(2 * k - 2)] = static_cast<float>(ArcCosDeg(Dot3V(f_.axis, dirs.v)));
      r.corner[static_cast<std::size_t>(2 * k - 1)] = static_cast<float>(AzimuthDeg(f_, dirs.v));
    }
    return true;
  }

  UserPort& port_;
  CellTable& cells_;
  CellTable& corners_;
  const Frame& f_;
  CompatRelease compat_;
  Vec3 u_, w_, v_;  // directions kept from one cell to the next
};

// Patch k of a strip takes corners 1 and 2 of its first cell and 3 and 4 of
// its last; a single patch spans the primitive from column Nx to column 1.
void PatchAngles(const CellTable& corners, VbArray<float, 3>& outline, Long p, Long nx, Long ny) {
  const Long patches = TruncatedCount(outline(p, 0, cornerfield::OutlineCount));
  for (Long k = 1; k <= patches; ++k) {
    const Long col = patches == 1 ? nx : k;
    for (int base : {cornerfield::AxisAngle, cornerfield::Azimuth}) {
      outline(p, k, base + 1) = corners(p, col, 1, base + 1);
      outline(p, k, base + 2) = corners(p, k, 1, base + 2);
      outline(p, k, base + 3) = corners(p, k, ny, base + 3);
      outline(p, k, base + 4) = corners(p, col, ny, base + 4);
    }
  }
}
}  // namespace

void aSpaceApplicationAnglesThrusters(UserPort& port, ModelTables& model, const ThrusterSetup& thruster,
                                      const PassScope& scope, CompatRelease compatRelease) {
  ProcedureHandler handler(port, {.subscriptText = "Error fautea_SpaceApplicationAnglesThrusters ",
                                  .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                                  .title = "Error aSpaceApplicationAnglesThrusters",
                                  .perCell = true});
  const VbArray<Variant, 2>& thrFrame = thruster.thrFrame;
  Frame frame;
  try {
    frame = Frame{FrameRow(thrFrame, 1), FrameRow(thrFrame, 2), FrameRow(thrFrame, 3), FrameRow(thrFrame, 4)};
  } catch (const VbError& e) {
    handler.report(e);
    return;
  }
  AnglesPass pass(port, model.cellTable, model.cellCorners, frame, compatRelease);

  // One cell: the cell-table fields alone.
  if (scope.oneCell()) {
    ForEachCell(scope, model.cellTable, handler, [&](Long p, Long i, Long j) { pass.cell(p, i, j, false); });
    return;
  }
  // One thread runs the plain loop, which the parallel pass must match.
  const bool parallel = tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) > 1;
  const auto cellsPass = [&] {
    ForEachPrimitive(scope, [&](Long p) {
      if (parallel && pass.cellsInParallel(p)) return;
      ForEachCell(PassScope::OnlyPrimitive(scope.modelLines(), scope.thrPrim(), p), model.cellTable, handler,
                  [&](Long q, Long i, Long j) { pass.cell(q, i, j, true); });
    });
  };

  // Every primitive's patches, the thruster's included, whatever the scope
  // says, their errors reported afterwards in primitive order. The patches of
  // the primitives the cells pass leaves alone (all but the turning one in a
  // turning step) are taken while it runs.
  std::vector<Long> prims;
  ForEachPrimitive(PassScope::AllLines(scope.modelLines()), [&](Long p) { prims.push_back(p); });
  std::vector<std::exception_ptr> patchErrors(prims.size());
  const auto patchesOf = [&](std::size_t k) {
    try {
      const CellCounts n = ReadCellCounts(model.cellTable, prims[k]);
      PatchAngles(model.cellCorners, model.primOutline, prims[k], n.nx, n.ny);
    } catch (const VbError&) {
      patchErrors[k] = std::current_exception();
    }
  };
  const auto covered = [&](std::size_t k) { return prims[k] >= scope.firstPrim() && prims[k] <= scope.lastPrim(); };
  if (!parallel) {
    cellsPass();
    for (std::size_t k = 0; k < prims.size(); ++k) patchesOf(k);
  } else {
    tbb::task_group untouched;
    untouched.run([&] {
      tbb::parallel_for(std::size_t{0}, prims.size(), [&](std::size_t k) {
        if (!covered(k)) patchesOf(k);
      });
    });
    try {
      cellsPass();
    } catch (...) {
      untouched.wait();
      throw;
    }
    untouched.wait();
    // A turning step covers one primitive: its patches are not worth a
    // parallel region.
    std::vector<std::size_t> coveredPrims;
    for (std::size_t k = 0; k < prims.size(); ++k)
      if (covered(k)) coveredPrims.push_back(k);
    if (coveredPrims.size() <= 1) {
      for (std::size_t k : coveredPrims) patchesOf(k);
    } else {
      tbb::parallel_for(std::size_t{0}, coveredPrims.size(), [&](std::size_t c) { patchesOf(coveredPrims[c]); });
    }
  }
  ReportInOrder(patchErrors, handler);
}

}  // namespace qel
