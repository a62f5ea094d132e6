#include "engine/shadow/ray_trace.h"

#include <tbb/parallel_for.h>
#include <tbb/task_group.h>

#include <algorithm>
#include <exception>

#include "engine/core/cell_fields.h"
#include "engine/core/procedure_handler.h"
#include "engine/shadow/shadow_walk.h"

namespace qel {

namespace {

using FullTracer = void (*)(ProcedureHandler&, const ShadowWalk&, CellTable&, const VbArray<float, 3>&, ObstacleCache&);

// The plain walk keeps nothing from call to call.
void TracePlain(ProcedureHandler& handler, const ShadowWalk& walk, CellTable& cellTable,
                const VbArray<float, 3>& primOutline, ObstacleCache&) {
  TraceShadowsPlain(handler, walk, cellTable, primOutline);
}

void ClearShadows(ProcedureHandler& handler, const ShadowWalk& walk, CellTable& cellTable) {
  for (Long p = walk.first; p <= walk.last; ++p) {
    const auto up = static_cast<std::size_t>(p);
    for (Long i = 1; i <= walk.nx[up]; ++i)
      for (Long j = 1; j <= walk.ny[up]; ++j) {
        try {
          cellTable.set(p, i, j, cellfield::Zbuffer, cellTable(p, i, j, cellfield::Distance));
          cellTable.set(p, i, j, cellfield::Hidden, 0);
        } catch (const std::exception& e) {
          handler.report(e);
        }
      }
  }
}

// Where the cells of each primitive 1..n start in the kept fields (the
// last element is their number).
std::vector<std::size_t> KeptOffsets(const std::vector<Long>& nx, const std::vector<Long>& ny, std::size_t n) {
  std::vector<std::size_t> first(n + 2, 0);
  for (std::size_t p = 1; p <= n; ++p) first[p + 1] = first[p] + static_cast<std::size_t>(nx[p] * ny[p]);
  return first;
}

// Fields 18 and 20 of primitives 1..n kept for a later run. The rows of the
// primitives the call does not trace are copied while it traces (the tracer
// writes none of their cells), the traced ones once it is done; the copy goes
// into spare buffers, which the memory takes only when the tracing has
// succeeded, so a tracing that fails leaves what was kept before.
class Keep {
 public:
  Keep(ShadowMemory& memory, const ShadowWalk& walk, const CellTable& cellTable)
      : memory_(memory), walk_(walk), cellTable_(cellTable), n_(static_cast<std::size_t>(walk.nPrims)) {
    nx_.assign(walk.nx.begin(), walk.nx.begin() + static_cast<std::ptrdiff_t>(n_ + 1));
    ny_.assign(walk.ny.begin(), walk.ny.begin() + static_cast<std::ptrdiff_t>(n_ + 1));
    first_ = KeptOffsets(nx_, ny_, n_);
    memory_.spareZbuffer.resize(first_[n_ + 1]);
    memory_.spareHidden.resize(first_[n_ + 1]);
    // By rows, not primitives, so that one large primitive does not hold up
    // the others.
    firstRow_.assign(n_ + 2, 0);
    for (std::size_t p = 1; p <= n_; ++p)
      firstRow_[p + 1] = firstRow_[p] + static_cast<std::size_t>(std::max<Long>(nx_[p], 0));
    untraced_.run([this] { copyRows(false); });
  }
  Keep(const Keep&) = delete;
  Keep& operator=(const Keep&) = delete;
  // Reached early only when the tracing failed: the copy is waited for and
  // dropped (its reads cannot fail, the counts being cut to the table).
  ~Keep() {
    try {
      untraced_.wait();
    } catch (...) {
    }
  }

  // After a successful tracing: the traced rows, then the memory takes all.
  void commit() {
    untraced_.wait();
    copyRows(true);
    memory_.nx = std::move(nx_);
    memory_.ny = std::move(ny_);
    memory_.zbuffer.swap(memory_.spareZbuffer);
    memory_.hidden.swap(memory_.spareHidden);
    memory_.kept = true;
  }

 private:
  bool traced(std::size_t p) const {
    const auto q = static_cast<Long>(p);
    return q >= walk_.first && q <= walk_.last;
  }

  // Reads only: the rows of the traced primitives or of the others.
  void copyRows(bool ofTraced) {
    tbb::parallel_for(std::size_t{0}, firstRow_[n_ + 1], [&](std::size_t row) {
      const auto p = static_cast<std::size_t>(std::upper_bound(firstRow_.begin() + 1, firstRow_.end(), row) -
                                              firstRow_.begin() - 1);
      if (traced(p) != ofTraced) return;
      const auto q = static_cast<Long>(p);
      const auto i = static_cast<Long>(row - firstRow_[p]) + 1;
      const Long ny = ny_[p];
      std::size_t k = first_[p] + static_cast<std::size_t>(i - 1) * static_cast<std::size_t>(ny);
      // A column stored whole is copied as a run; otherwise cell by cell.
      const float* zbuffer = cellTable_.columnRunInside(q, i, 1, ny, cellfield::Zbuffer);
      const float* hidden = cellTable_.columnRunInside(q, i, 1, ny, cellfield::Hidden);
      if (zbuffer != nullptr && hidden != nullptr) {
        std::copy_n(zbuffer, ny, memory_.spareZbuffer.begin() + static_cast<std::ptrdiff_t>(k));
        std::copy_n(hidden, ny, memory_.spareHidden.begin() + static_cast<std::ptrdiff_t>(k));
        return;
      }
      for (Long j = 1; j <= ny; ++j, ++k) {
        memory_.spareZbuffer[k] = cellTable_(q, i, j, cellfield::Zbuffer);
        memory_.spareHidden[k] = cellTable_(q, i, j, cellfield::Hidden);
      }
    });
  }

  ShadowMemory& memory_;
  const ShadowWalk& walk_;
  const CellTable& cellTable_;
  std::size_t n_;
  std::vector<Long> nx_, ny_;
  std::vector<std::size_t> first_, firstRow_;
  tbb::task_group untraced_;
};

// Writes the kept fields back into the cells of the range; false, writing
// nothing, when nothing is kept or the model's counts differ.
bool Restore(const ShadowMemory& memory, const ShadowWalk& walk, CellTable& cellTable) {
  const auto n = static_cast<std::size_t>(walk.nPrims);
  if (!memory.kept || memory.nx.size() != n + 1) return false;
  for (std::size_t p = 1; p <= n; ++p)
    if (memory.nx[p] != walk.nx[p] || memory.ny[p] != walk.ny[p]) return false;
  const std::vector<std::size_t> first = KeptOffsets(memory.nx, memory.ny, n);
  for (Long p = std::max<Long>(walk.first, 1); p <= std::min<Long>(walk.last, walk.nPrims); ++p) {
    const auto up = static_cast<std::size_t>(p);
    std::size_t k = first[up];
    for (Long i = 1; i <= memory.nx[up]; ++i)
      for (Long j = 1; j <= memory.ny[up]; ++j, ++k) {
        cellTable.set(p, i, j, cellfield::Zbuffer, memory.zbuffer[k]);
        cellTable.set(p, i, j, cellfield::Hidden, memory.hidden[k]);
      }
  }
  return true;
}

void RayTrac(FullTracer trace, UserPort& port, ShadowMemory& memory, ModelTables& model, const PassScope& scope,
             const PlumeOutputs& plume, double notHidden, Text& processText) {
  ProcedureHandler handler(port, {.subscriptText = "error fautea_SpaceApplicationRayTrac",
                                  .notice = ProcedureHandler::SubscriptNotice::InfoBox,
                                  .title = "Error fautea_SpaceApplicationRayTrac",
                                  .perCell = true});
  CellTable& cellTable = model.cellTable;
  try {
    const ShadowWalk walk = PrepareShadowWalk(handler, model, scope, plume.plumeMaxAngle);
    if (notHidden == 1) {
      ClearShadows(handler, walk, cellTable);
      processText = " Process: No shadow";
      return;
    }
    if (notHidden == 2 && Restore(memory, walk, cellTable)) {
      processText = "WARNING: Process with shadow flags from the previous run";
      return;
    }
    if (notHidden == 0) processText = " Process: With shadow";
    Keep keep(memory, walk, cellTable);
    trace(handler, walk, cellTable, model.primOutline, memory.obstacles);
    keep.commit();
  } catch (const std::exception& e) {
    handler.report(e);
  }
}

}  // namespace

void aSpaceApplicationRayTrac(UserPort& port, ShadowMemory& memory, ModelTables& model, const PassScope& scope,
                              const PlumeOutputs& plume, double notHidden, Text& processText) {
  RayTrac(TraceShadowsIndexed, port, memory, model, scope, plume, notHidden, processText);
}

void RayTraceReference(UserPort& port, ShadowMemory& memory, ModelTables& model, const PassScope& scope,
                       const PlumeOutputs& plume, double notHidden, Text& processText) {
  RayTrac(TracePlain, port, memory, model, scope, plume, notHidden, processText);
}

}  // namespace qel
