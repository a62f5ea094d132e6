#pragma once
// The thread count of a benchmark case: its first argument, for as long as
// the returned control lives.
#include <benchmark/benchmark.h>
#include <tbb/global_control.h>

#include <cstddef>

namespace qel::bench {

inline tbb::global_control ThreadLimit(const benchmark::State& state) {
  return tbb::global_control(tbb::global_control::max_allowed_parallelism, static_cast<std::size_t>(state.range(0)));
}

}  // namespace qel::bench
