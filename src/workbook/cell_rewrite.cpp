#include "workbook/cell_rewrite.h"

#include <utility>

namespace qel {

CellRewrite::CellRewrite(SheetCells& cells) : cells_(cells) {
  for (auto it = cells_.begin(); it != cells_.end(); ++it) {
    const CellPool::Id id = it.content();
    if (id >= uses_.size()) uses_.resize(id + std::size_t{1});
    ++uses_[id];
  }
}

void CellRewrite::drop(CellPool::Id id) {
  if (--uses_[id] == 0) cells_.pool().release(id);
}

CellPool::Id CellRewrite::put(Long row, Long column, CellContent content) {
  CellPool::Id* held = cells_.contentAt(row, column);
  if (content.kind == CellKind::Empty && content.formula.empty()) {
    if (held == nullptr) return 0;
    const CellPool::Id old = *held;
    cells_.erase(row, column);
    drop(old);
    return 0;
  }
  // The old content goes first, so that the new one may take its place.
  if (held != nullptr) drop(*held);
  const CellPool::Id id = cells_.pool().intern(std::move(content));
  if (id >= uses_.size()) uses_.resize(id + std::size_t{1});
  ++uses_[id];
  if (held != nullptr)
    *held = id;
  else
    cells_.place(row, column, id);
  return id;
}

void CellRewrite::place(Long row, Long column, CellPool::Id id) {
  ++uses_[id];  // first, lest the drop release it
  CellPool::Id* held = cells_.contentAt(row, column);
  if (held == nullptr) {
    cells_.place(row, column, id);
    return;
  }
  drop(*held);
  *held = id;
}

}  // namespace qel
