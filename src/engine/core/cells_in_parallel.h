#pragma once
// Cells computed on any thread, their run-time errors reported afterwards on
// the calling thread in cell order, so that no box comes from a worker and
// the boxes come in the order the plain loop shows them.
#include <tbb/blocked_range.h>
#include <tbb/parallel_for.h>

#include <cstddef>
#include <exception>
#include <vector>

#include "engine/core/procedure_handler.h"
#include "numerics/vb_error.h"

namespace qel {

// The errors caught for cells or tasks 0, 1, ... (null for none), reported
// in that order.
inline void ReportInOrder(const std::vector<std::exception_ptr>& errors, ProcedureHandler& handler) {
  for (const std::exception_ptr& e : errors) {
    if (!e) continue;
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& err) {
      handler.report(err);
    }
  }
}

// Calls cell(k) for k = 0..count-1, in order on this thread when plainLoop,
// otherwise in parallel; cell(k) returns the error it caught (null for none)
// and has done with the cell. The errors then go to handler in k order.
template <class Cell>
void CellsReportingInOrder(std::size_t count, bool plainLoop, ProcedureHandler& handler, Cell&& cell) {
  std::vector<std::exception_ptr> errors(count);
  if (plainLoop) {
    for (std::size_t k = 0; k < count; ++k) errors[k] = cell(k);
  } else {
    tbb::parallel_for(tbb::blocked_range<std::size_t>(0, count), [&](const tbb::blocked_range<std::size_t>& range) {
      for (std::size_t k = range.begin(); k != range.end(); ++k) errors[k] = cell(k);
    });
  }
  ReportInOrder(errors, handler);
}

}  // namespace qel
