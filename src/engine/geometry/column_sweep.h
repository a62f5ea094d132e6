#pragma once
// A sweep over the cells of one primitive whose cells are independent: its
// columns run in parallel when every cell lies inside the tables, so that no
// write can raise an error or widen the primitive; otherwise, and on one
// thread, they run in order, where an error stops the sweep at its cell.
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <initializer_list>

#include "engine/core/cell_table.h"
#include "numerics/vb_types.h"

namespace qel {

// The fields a sweep reads or writes, with the table that holds them.
struct SweptFields {
  CellTable& table;
  std::initializer_list<int> fields;
};

// Calls column(j) for j = 1..nx; column(j) touches cells (p, j, 1..ny), in
// the fields of swept only, and may raise no error but the subscript error.
// True when every cell of such a sweep lies inside the tables, so that a
// column can be taken as a run (CellTable::columnRef).
inline bool SweepInside(Long p, Long nx, Long ny, std::initializer_list<SweptFields> swept) {
  bool inside = nx >= 1 && ny >= 1;
  for (const SweptFields& w : swept)
    for (int f : w.fields) inside = inside && w.table.contains(p, 1, 1, f) && w.table.contains(p, nx, ny, f);
  return inside;
}

template <class Column>
void ForEachColumn(Long p, Long nx, Long ny, std::initializer_list<SweptFields> swept, Column&& column) {
  const bool parallel = nx > 1 && SweepInside(p, nx, ny, swept) &&
                        tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) > 1;
  if (!parallel) {
    for (Long j = 1; j <= nx; ++j) column(j);
    return;
  }
  // Planes are made here: a plane made by a worker would be a shared write.
  for (const SweptFields& w : swept) w.table.makePlanes(p, nx, ny, w.fields);
  tbb::parallel_for(Long{1}, nx + 1, [&](Long j) { column(j); });
}

}  // namespace qel
