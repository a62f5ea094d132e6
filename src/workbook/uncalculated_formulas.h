#pragma once
// The formulas saved without a result that were not calculated, each with
// why: a message about a cell that reads one names the formula and the
// reason instead of its error value alone. Only those cells are kept, and
// each reason once however many cells share it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "calc_contract/cell_place.h"
#include "numerics/vb_types.h"

namespace qel {

// What a formula saved without a result reads when it was not calculated.
inline constexpr char kNotCalculatedValue[] = "#VALUE!";

class UncalculatedFormulas {
 public:
  // Notes a cell (sheet from 0, row and column from 1) and why (UTF-8).
  void note(std::size_t sheet, Long row, Long column, const std::string& why);
  // Room for n more notes, held once (a read may note a million).
  void reserveMore(std::size_t n) { cells_.reserve(cells_.size() + n); }
  // Orders what was noted for the lookups; called once the notes are in.
  void seal();

  // Why the formula of that cell was not calculated; nullptr for a cell not
  // noted.
  const std::string* why(std::size_t sheet, Long row, Long column) const;

  struct Place {
    Long row, column;
    const std::string* why;
  };
  // The cells noted within rows row1..row2 and columns column1..column2 of
  // a sheet, row by row, each with why.
  std::vector<Place> within(std::size_t sheet, Long row1, Long column1, Long row2, Long column2) const;

  std::size_t size() const { return cells_.size(); }

 private:
  struct Cell {
    calc_contract::CellPlace at;
    std::uint32_t why;  // into reasons_
  };
  // The first cell noted at or after (sheet, row, column), once sealed.
  std::vector<Cell>::const_iterator from(std::size_t sheet, Long row, Long column) const;
  std::vector<Cell> cells_;
  std::vector<std::string> reasons_;
};

}  // namespace qel
