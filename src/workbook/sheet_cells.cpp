#include "workbook/sheet_cells.h"

#include <algorithm>

namespace qel {
namespace {

template <typename P>
SheetCells::Place KeyOf(const P& p) {
  return {p.row, p.column};
}

}  // namespace

std::vector<std::vector<SheetCells::Placed>>::const_iterator SheetCells::runOf(Place key) const {
  return std::partition_point(runs_.begin(), runs_.end(),
                              [&](const std::vector<Placed>& run) { return KeyOf(run.back()) < key; });
}

SheetCells::Iterator SheetCells::after(Long row, Long column) const {
  const Place key{row, column};
  const auto run = std::partition_point(runs_.begin(), runs_.end(),
                                        [&](const std::vector<Placed>& r) { return !(key < KeyOf(r.back())); });
  if (run == runs_.end()) return end();
  const auto at = std::upper_bound(run->begin(), run->end(), key,
                                   [](const Place& k, const Placed& p) { return k < KeyOf(p); });
  return {&runs_, &pool_, static_cast<std::size_t>(run - runs_.begin()), static_cast<std::size_t>(at - run->begin())};
}

const SheetCells::Placed* SheetCells::placedAt(Place key) const {
  const auto run = runOf(key);
  if (run == runs_.end()) return nullptr;
  const auto at = std::lower_bound(run->begin(), run->end(), key,
                                   [](const Placed& p, const Place& k) { return KeyOf(p) < k; });
  return at != run->end() && KeyOf(*at) == key ? &*at : nullptr;
}

const CellContent* SheetCells::find(Long row, Long column) const {
  const Placed* placed = placedAt({row, column});
  return placed != nullptr ? &pool_.at(placed->content) : nullptr;
}

CellPool::Id* SheetCells::contentAt(Long row, Long column) {
  // The cells are this object's own, not const: the lookup's cell may be written.
  Placed* placed = const_cast<Placed*>(placedAt({row, column}));
  return placed != nullptr ? &placed->content : nullptr;
}

bool SheetCells::place(Long row, Long column, CellPool::Id id) {
  const Place key{row, column};
  if (runs_.empty() || KeyOf(runs_.back().back()) < key) {
    if (runs_.empty() || runs_.back().size() >= kRun) runs_.emplace_back();
    runs_.back().push_back({row, column, id});
    ++size_;
    return true;
  }
  const auto run = runs_.begin() + (runOf(key) - runs_.cbegin());
  const auto at = std::lower_bound(run->begin(), run->end(), key,
                                   [](const Placed& p, const Place& k) { return KeyOf(p) < k; });
  if (KeyOf(*at) == key) {
    at->content = id;
    return false;
  }
  run->insert(at, {row, column, id});
  ++size_;
  if (run->size() > kRun) {
    const auto middle = run->begin() + static_cast<std::ptrdiff_t>(run->size() / 2);
    std::vector<Placed> lower(run->begin(), middle), upper(middle, run->end());
    *run = std::move(lower);
    runs_.insert(run + 1, std::move(upper));
  }
  return true;
}

void SheetCells::erase(Long row, Long column) {
  const Place key{row, column};
  const auto found = runOf(key);
  if (found == runs_.end()) return;
  const auto run = runs_.begin() + (found - runs_.cbegin());
  const auto at = std::lower_bound(run->begin(), run->end(), key,
                                   [](const Placed& p, const Place& k) { return KeyOf(p) < k; });
  if (at == run->end() || KeyOf(*at) != key) return;
  run->erase(at);
  --size_;
  if (run->empty()) runs_.erase(run);
}

}  // namespace qel
