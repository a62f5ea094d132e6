// What each rotation step keeps: the step's weighted rate of every cell (in
// the step memory for the cells it holds, in the turn's sum for all), the
// first pass's snapshot of the cell fields, the centres of the automatically
// rotating primitives, and the redeposition of the step.
//
// The stores run over the cells in parallel unless the pass asks for the
// plain loop. Their errors are kept per cell and reported afterwards on this
// thread in cell order, as the plain loop reports them.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <exception>
#include <tuple>
#include <vector>

#include "engine/core/cell_counts.h"
#include "engine/core/cells_in_parallel.h"
#include "engine/effects/sputtering_pass_state.h"

namespace qel::sputtering {

namespace {

// The planes of a step memory that writers on several threads store into,
// cells 1..lastX x 1..lastY. A plane the plain loop would make at its first
// value other than 0 is made beforehand; afterwards it is left as that loop
// leaves it: dropped when it got no such value, and a -0 stored before its
// first such value (which the plain loop would not have stored) set back to 0.
template <int Rank>
class PlanesForWriters {
 public:
  explicit PlanesForWriters(StepCellTable<Rank>& table) : table_(table) {}

  // False when the parallel stores cannot match the plain loop: a plane that
  // is stored but narrower (the plain loop widens it only on a value other
  // than 0), or one that cannot be made.
  template <typename... K>
  bool make(Long k, Long lastX, Long lastY, K... keys) {
    try {
      if (table_.planeHolds(k, lastX, lastY, keys...)) return true;
      if (table_.planeStored(k, keys...)) return false;
      table_.makePlane(k, lastX, lastY, keys...);
      fresh_.push_back(Fresh{k, lastX, lastY, {static_cast<Long>(keys)...}});
      return true;
    } catch (const VbError&) {
      return false;
    }
  }

  void settle() {
    for (const Fresh& f : fresh_) std::apply([&](auto... keys) { settle(f, keys...); }, f.keys);
    fresh_.clear();
  }

 private:
  struct Fresh {
    Long k, lastX, lastY;
    std::array<Long, Rank - 3> keys;
  };

  template <typename... K>
  void settle(const Fresh& f, K... keys) {
    for (Long i = 1; i <= f.lastX; ++i)
      for (Long j = 1; j <= f.lastY; ++j) {
        if (table_(f.k, i, j, keys...) != 0) return;
        table_.set(f.k, i, j, keys..., 0.0f);
      }
    table_.clearPlane(f.k, keys...);
  }

  StepCellTable<Rank>& table_;
  std::vector<Fresh> fresh_;
};

// Runs guard(f) in place of the handler's: the error f raises is kept in
// the cell's next slot.
class KeptErrors {
 public:
  explicit KeptErrors(std::exception_ptr* slots) : slots_(slots) {}
  template <class F>
  void operator()(F&& f) {
    try {
      f();
    } catch (const VbError&) {
      slots_[used_++] = std::current_exception();
    }
  }

 private:
  std::exception_ptr* slots_;
  int used_ = 0;
};

}  // namespace

void SputteringPass::storeStep(Long p, Long k) {
  const CellTable& t = cells();
  RotationTables& rt = tables();
  double w = 0;
  handler_.guard([&] { w = turning_.rotTable(k, 2).toDouble(); });
  const bool first = firstPass();
  const int field = first ? cf::Sputtering : CleaningField(cleanMat_);
  const Long slot = redep::CleaningSlot(cleanMat_);
  const bool liveKept = p >= 1 && p <= redep::kPrims;
  const bool redepOn = options_.redepOn == 1;
  const Long liveX = std::min<Long>(nx_, redep::kCells), liveY = std::min<Long>(ny_, redep::kCells);
  // Every cell's step rate goes into the turn's sum; only the cells the
  // memories hold are stored, and a store that fails loses that cell's alone.
  // A cell raises at most two errors: its rate, then its store.
  const auto storeCell = [&](Long i, Long j, auto&& guard) {
    float v = 0;
    guard([&] {
      const float rate = t(p, i, j, field) - stepBaseline_(i, j);
      v = static_cast<float>(rate * w);
    });
    turnSum_(i, j) = turnSum_(i, j) + v;
    if (redepOn) emitRate_(i, j) = v;
    if (first) {
      if (i > keptX_ || j > keptY_) return;
      guard([&] {
        rt.rotCellResults.set(k, i, j, kStepRate, v);
        for (int f : kSnapshotFields) rt.rotCellResults.set(k, i, j, f, t(p, i, j, f));
      });
    } else if (liveKept && i <= redep::kCells && j <= redep::kCells) {
      guard([&] { rt.redepLive.set(k, i, j, slot, p, v); });
    }
  };

  PlanesForWriters<4> results(rt.rotCellResults);
  PlanesForWriters<5> live(rt.redepLive);
  bool parallel = !options_.plainLoop && nx_ >= 1 && ny_ >= 1 &&
                  (!redepOn || (emitRate_.contains(1, 1) && emitRate_.contains(nx_, ny_)));
  if (parallel && first && keptX_ >= 1 && keptY_ >= 1) {
    parallel = results.make(k, keptX_, keptY_, kStepRate);
    for (int f : kSnapshotFields) parallel = parallel && results.make(k, keptX_, keptY_, f);
  } else if (parallel && !first && liveKept && liveX >= 1 && liveY >= 1) {
    parallel = live.make(k, liveX, liveY, slot, p);
  }
  if (!parallel) {
    results.settle();
    live.settle();
    for (Long i = 1; i <= nx_; ++i)
      for (Long j = 1; j <= ny_; ++j) storeCell(i, j, [&](auto&& f) { handler_.guard(f); });
  } else {
    const std::size_t row = static_cast<std::size_t>(ny_);
    std::vector<std::exception_ptr> errors(2 * static_cast<std::size_t>(nx_) * row);
    tbb::parallel_for(tbb::blocked_range<Long>(1, nx_ + 1), [&](const tbb::blocked_range<Long>& rows) {
      for (Long i = rows.begin(); i != rows.end(); ++i)
        for (Long j = 1; j <= ny_; ++j) {
          const std::size_t cell = static_cast<std::size_t>(i - 1) * row + static_cast<std::size_t>(j - 1);
          storeCell(i, j, KeptErrors(&errors[2 * cell]));
        }
    });
    results.settle();
    live.settle();
    ReportInOrder(errors, handler_);
  }
  if (first) keepAutoRotCentres(k);
  if (redepOn) handler_.guard([&] { redeposit(p, k, false); });
}

// The cell centres of the primitives listed for automatic rotation, at their
// place n in the list (at most 20), cells up to 72 per side.
void SputteringPass::keepAutoRotCentres(Long k) {
  const CellTable& t = cells();
  StepCellTable<5>& vec = tables().rotCellVec;
  const VbArray<Long, 1>& list = turning_.geometry.autoRotationList;
  handler_.guard([&] {
    const Long count = list(0);
    if (count < 1) return;
    for (Long q = list(1); q <= list(count); ++q) {
      Long n = 0;
      for (Long place = 1; place <= count; ++place)
        if (list(place) == q) {
          n = place;
          break;
        }
      if (n == 0) continue;
      handler_.guard([&] {
        const CellCounts c = ReadCellCounts(t, q);
        const Long nx = std::clamp<Long>(c.nx, 0, kRotCells), ny = std::clamp<Long>(c.ny, 0, kRotCells);
        vec.set(0, 0, 0, stepfield::CellsX, n, static_cast<float>(nx));
        vec.set(0, 0, 0, stepfield::CellsY, n, static_cast<float>(ny));
        vec.sizeCells(n, nx, ny);
        // In parallel only where no read or store can fail: the plain loop
        // stops the primitive at its first error.
        PlanesForWriters<5> planes(vec);
        bool parallel = !options_.plainLoop && nx >= 1 && ny >= 1 && t.contains(q, 1, 1, 1) &&
                        t.contains(q, nx, ny, 3) && vec.contains(k, 1, 1, 1, n) && vec.contains(k, nx, ny, 3, n);
        for (int c3 = 1; c3 <= 3; ++c3) parallel = parallel && planes.make(k, nx, ny, c3, n);
        if (!parallel) {
          planes.settle();
          for (Long i = 1; i <= nx; ++i)
            for (Long j = 1; j <= ny; ++j)
              for (int c3 = 1; c3 <= 3; ++c3) vec.set(k, i, j, c3, n, t(q, i, j, c3));
          return;
        }
        tbb::parallel_for(tbb::blocked_range<Long>(1, nx + 1), [&](const tbb::blocked_range<Long>& rows) {
          for (Long i = rows.begin(); i != rows.end(); ++i)
            for (Long j = 1; j <= ny; ++j)
              for (int c3 = 1; c3 <= 3; ++c3) vec.set(k, i, j, c3, n, t(q, i, j, c3));
        });
        planes.settle();
      });
    }
  });
}

}  // namespace qel::sputtering
