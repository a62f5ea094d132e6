#pragma once
// The sheet the cases of the choices, the conditional extremes, the whole
// numbers and the shapes of references were checked on in a spreadsheet:
//   B: 1, 5, 2, "t", TRUE, (empty), #DIV/0!, 7
//   C: "a", "b", "a", "c", "b", "a", "a", "A"
//   D: 1 to 8
//   E: (empty), "x", (empty), 0, "", "", "y", (empty)
#include <vector>

#include "calc/column_calculation.h"

namespace qel::calc {

inline std::vector<CalcValueCell> CaseSheet() {
  std::vector<CalcValueCell> cells = {
      NumberAt(1, 2, 1), NumberAt(2, 2, 5), NumberAt(3, 2, 2), TextAt(4, 2, "t"),
      {0, 5, 2, CalcValueKind::Boolean, 1, ""}, {0, 7, 2, CalcValueKind::Error, 0, "#DIV/0!"}, NumberAt(8, 2, 7),
      TextAt(2, 5, "x"), NumberAt(4, 5, 0), TextAt(5, 5, ""), TextAt(6, 5, ""), TextAt(7, 5, "y"),
  };
  const char* const letters[] = {"a", "b", "a", "c", "b", "a", "a", "A"};
  for (std::int32_t row = 1; row <= 8; ++row) {
    cells.push_back(TextAt(row, 3, letters[row - 1]));
    cells.push_back(NumberAt(row, 4, row));
  }
  return cells;
}

}  // namespace qel::calc
