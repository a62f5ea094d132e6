#pragma once
// The formula cells the read calculates, as the readers meet them.
#include <cstddef>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "numerics/vb_types.h"

namespace qel::wbfile {

// A formula cell to be calculated: its sheet and place, and whether the
// file saved a result for it (a file whose saved results are not taken as
// they stand: that result stays where the formula is not calculated).
struct PendingFormula {
  std::size_t sheet;
  Long row, column;
  bool savedResult = false;
};
// The formula cells to be calculated, as the readers meet them. The
// calculation's cost (and its depth, along a chain of formulas) grows with
// their number: beyond kMaxCalculated none is calculated, and their places
// are no longer kept (each is a formula cell still without a value, or one
// holding the result saved with it).
class PendingFormulas {
 public:
  static constexpr std::size_t kMaxCalculated = calc_contract::kMaxCalculatedFormulas;
  void add(std::size_t sheet, Long row, Long column, bool savedResult = false) {
    if (sheet >= sheets_.size()) sheets_.resize(sheet + 1);
    ++sheets_[sheet].all;
    if (savedResult) ++sheets_[sheet].saved, ++saved_;
    if (++count_ <= kMaxCalculated) list_.push_back({sheet, row, column, savedResult});
  }
  // The sheet `to` holds the cells of the sheet `from` read before it: its
  // formulas are calculated there too.
  void repeatSheet(std::size_t from, std::size_t to) {
    if (from >= sheets_.size()) return;
    const PerSheet of = sheets_[from];
    if (to >= sheets_.size()) sheets_.resize(to + 1);
    if (count_ + of.all <= kMaxCalculated) {
      const std::size_t listed = list_.size();
      for (std::size_t k = 0; k < listed; ++k)
        if (list_[k].sheet == from) list_.push_back({to, list_[k].row, list_[k].column, list_[k].savedResult});
    }
    count_ += of.all;
    saved_ += of.saved;
    sheets_[to].all += of.all;
    sheets_[to].saved += of.saved;
  }
  std::size_t count() const { return count_; }
  // Of them, those the file saved a result for.
  std::size_t savedCount() const { return saved_; }
  bool beyondBound() const { return count_ > kMaxCalculated; }
  // Every pending formula while within the bound.
  const std::vector<PendingFormula>& list() const { return list_; }

 private:
  struct PerSheet {
    std::size_t all = 0, saved = 0;
  };
  std::vector<PendingFormula> list_;
  std::vector<PerSheet> sheets_;
  std::size_t count_ = 0, saved_ = 0;
};

}  // namespace qel::wbfile
