#pragma once
// The formula cells saved without a result, as the readers meet them.
#include <cstddef>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "numerics/vb_types.h"

namespace qel::wbfile {

// A formula cell saved without its result: its sheet and place.
struct PendingFormula {
  std::size_t sheet;
  Long row, column;
};
// The formula cells saved without a result, as the readers meet them. The
// calculation's cost (and its depth, along a chain of formulas) grows with
// their number: beyond kMaxCalculated none is calculated, and their places
// are no longer kept (each is a formula cell still without a value).
class PendingFormulas {
 public:
  static constexpr std::size_t kMaxCalculated = calc_contract::kMaxCalculatedFormulas;
  void add(std::size_t sheet, Long row, Long column) {
    if (++count_ <= kMaxCalculated) list_.push_back({sheet, row, column});
  }
  std::size_t count() const { return count_; }
  bool beyondBound() const { return count_ > kMaxCalculated; }
  // Every pending formula while within the bound.
  const std::vector<PendingFormula>& list() const { return list_; }

 private:
  std::vector<PendingFormula> list_;
  std::size_t count_ = 0;
};

}  // namespace qel::wbfile
