#include "workbook/uncalculated_formulas.h"

#include <algorithm>

namespace qel {

using calc_contract::CellPlace;

namespace {

CellPlace Key(std::size_t sheet, Long row, Long column) { return {static_cast<std::uint32_t>(sheet), row, column}; }

}  // namespace

void UncalculatedFormulas::note(std::size_t sheet, Long row, Long column, const std::string& why) {
  // A read has a few reasons, met in runs: the last one is looked at first.
  auto known = std::find(reasons_.rbegin(), reasons_.rend(), why);
  std::size_t index = reasons_.size();
  if (known != reasons_.rend())
    index = static_cast<std::size_t>(reasons_.rend() - known) - 1;
  else
    reasons_.push_back(why);
  cells_.push_back({Key(sheet, row, column), static_cast<std::uint32_t>(index)});
}

void UncalculatedFormulas::seal() {
  std::sort(cells_.begin(), cells_.end(), [](const Cell& a, const Cell& b) { return a.at < b.at; });
}

std::vector<UncalculatedFormulas::Cell>::const_iterator UncalculatedFormulas::from(std::size_t sheet, Long row,
                                                                                  Long column) const {
  return std::lower_bound(cells_.begin(), cells_.end(), Key(sheet, row, column),
                          [](const Cell& c, const CellPlace& key) { return c.at < key; });
}

const std::string* UncalculatedFormulas::why(std::size_t sheet, Long row, Long column) const {
  const auto it = from(sheet, row, column);
  if (it == cells_.end() || it->at != Key(sheet, row, column)) return nullptr;
  return &reasons_[it->why];
}

std::vector<UncalculatedFormulas::Place> UncalculatedFormulas::within(std::size_t sheet, Long row1, Long column1,
                                                                      Long row2, Long column2) const {
  std::vector<Place> found;
  // Walks the rows of the sheet's cells noted from the first row on; the
  // noted cells are few beside the rectangle's.
  for (auto it = from(sheet, row1, column1); it != cells_.end() && it->at.sheet == sheet && it->at.row <= row2; ++it)
    if (it->at.column >= column1 && it->at.column <= column2)
      found.push_back({it->at.row, it->at.column, &reasons_[it->why]});
  return found;
}

}  // namespace qel
