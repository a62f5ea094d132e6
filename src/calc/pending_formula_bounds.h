#pragma once
// The bounds a formula saved without a result must keep before it is
// calculated: its text and the cells its references reach, counted over
// the formulas admitted, so that nothing it would cost is spent first;
// and the words of each reason for which one is left out.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "calc/formula_fault.h"

namespace qel::calc {

class PendingFormulaBounds {
 public:
  // A formula's text of that many bytes, before it is read: counted when
  // it fits.
  std::optional<FormulaFault> checkText(std::size_t bytes);
  // The cells its references reach: counted when they fit.
  std::optional<FormulaFault> checkReach(std::uint64_t cells);

  // A formula not calculated for that fault, in the cell named; `detail`
  // (a function's name, what is not evaluated) is said after the first
  // cell's. Gives the reason of that formula, for its cell alone.
  std::string leftOut(FormulaFault fault, const std::string& where, const std::string& detail = "");
  // One warning per fault met, naming the first cell (and detail).
  void warn(std::vector<std::string>& warnings) const;

 private:
  std::size_t text_ = 0;
  std::uint64_t reached_ = 0;
  struct Met {
    std::size_t count = 0;
    std::string first;  // the first cell, and its detail
  };
  Met met_[kFormulaFaults];
};

}  // namespace qel::calc
