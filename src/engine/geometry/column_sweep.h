#pragma once
// A sweep over the cells of one primitive whose cells are independent: its
// columns run in parallel when every cell lies inside the tables, so that no
// write can raise an error or widen the primitive; otherwise, and on one
// thread, they run in order, where an error stops the sweep at its cell.
#include <tbb/global_control.h>
#include <tbb/parallel_for.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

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

// True, the swept planes made, when the columns may run in parallel: more
// than one column and thread, every cell inside the tables. The planes are
// made here: a plane made by a worker would be a shared write.
inline bool ReadyForParallelColumns(Long p, Long nx, Long ny, std::initializer_list<SweptFields> swept) {
  if (nx <= 1 || !SweepInside(p, nx, ny, swept) ||
      tbb::global_control::active_value(tbb::global_control::max_allowed_parallelism) <= 1)
    return false;
  for (const SweptFields& w : swept) w.table.makePlanes(p, nx, ny, w.fields);
  return true;
}

template <class Column>
void ForEachColumn(Long p, Long nx, Long ny, std::initializer_list<SweptFields> swept, Column&& column) {
  if (!ReadyForParallelColumns(p, nx, ny, swept)) {
    for (Long j = 1; j <= nx; ++j) column(j);
    return;
  }
  tbb::parallel_for(Long{1}, nx + 1, [&](Long j) { column(j); });
}

// Sweeps of one primitive held and run together: each column takes every
// held sweep in the order they were given, all in one parallel region, so
// that a column's values come to a thread once instead of once per sweep.
// Only a sweep that ForEachColumn would run in parallel is held (it cannot
// fail); any other sweep, or one of another primitive, first runs those
// held, as do run() and the end of the object's life. While a sweep is held,
// nothing else may touch the fields it sweeps.
class ColumnSweeps {
 public:
  ColumnSweeps() = default;
  ColumnSweeps(const ColumnSweeps&) = delete;
  ColumnSweeps& operator=(const ColumnSweeps&) = delete;
  ~ColumnSweeps() {
    try {
      run();
    } catch (...) {
    }
  }

  // As ForEachColumn, the column taken by value: it runs later.
  template <class Column>
  void add(Long p, Long nx, Long ny, std::initializer_list<SweptFields> swept, Column column) {
    // The held ones run first when this one cannot join them; making its
    // planes changes no value they read or write.
    const bool parallel = ReadyForParallelColumns(p, nx, ny, swept);
    if (!parallel || (!held_.empty() && p != p_)) run();
    if (!parallel) {
      for (Long j = 1; j <= nx; ++j) column(j);
      return;
    }
    p_ = p;
    held_.push_back(Held{nx, std::move(column)});
  }

  void run() {
    if (held_.empty()) return;
    const std::vector<Held> held = std::exchange(held_, {});
    Long last = 0;
    for (const Held& h : held) last = std::max(last, h.nx);
    tbb::parallel_for(Long{1}, last + 1, [&](Long j) {
      for (const Held& h : held)
        if (j <= h.nx) h.column(j);
    });
  }

 private:
  struct Held {
    Long nx;
    std::function<void(Long)> column;
  };
  Long p_ = 0;
  std::vector<Held> held_;
};

// Through sweeps when given, else at once.
template <class Column>
void SweepColumns(ColumnSweeps* sweeps, Long p, Long nx, Long ny, std::initializer_list<SweptFields> swept,
                  Column&& column) {
  if (sweeps != nullptr) return sweeps->add(p, nx, ny, swept, std::forward<Column>(column));
  ForEachColumn(p, nx, ny, swept, std::forward<Column>(column));
}

}  // namespace qel
