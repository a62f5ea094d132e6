#pragma once
// The tracers' parallel loops: a worker never talks to the person, so each
// task's error is kept and reported on the calling thread, in task order,
// once the parallel part is over.
#include <tbb/parallel_for.h>

#include <cstddef>
#include <exception>
#include <vector>

#include "engine/core/cells_in_parallel.h"
#include "engine/core/procedure_handler.h"

namespace qel {

// Runs body(k), k = 0..n-1, in parallel.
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
  ReportInOrder(errors, handler);
}

}  // namespace qel
