// The cells a formula's references reach, which the bound on the cells
// reached by the formulas saved without a result adds up, and which the
// helper asks the program for: every row, column and sheet of a range
// counted, whole rows and columns to the edge of the workbook's cells.
#include "calc/formula_reach.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "calc/formula_parser.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {
namespace {

constexpr std::int32_t kColumns = 100;

struct Reached {
  std::uint64_t cells = 0;
  std::uint64_t whole = 0;  // of whole rows and columns
};

Reached ReachOf(const std::string& formula, std::size_t sheets = 3) {
  const std::vector<std::string> names = {"S1", "S2", "S3"};
  const FormulaNode tree = ParseFormula(formula, ParseContext{names, 0, 5, 3, {}});  // at C5
  Reached r;
  EachReach(tree, 0, 5, 3, CellBounds{sheets, kColumns}, [&](const calc_contract::CellRange& rect, bool whole) {
    (whole ? r.whole : r.cells) += rect.cells();
  });
  return r;
}

TEST(FormulaReach, AReferenceReachesEveryCellOfItsRange) {
  const std::uint64_t rows = calc_contract::kSheetRows;
  const struct {
    const char* formula;
    std::uint64_t cells, whole;
  } cases[] = {
      {"A1", 1, 0},          {"A1:A1", 1, 0},      {"A1:B2", 4, 0},     {"B2:D4", 9, 0},
      {"$A$1:$A$10", 10, 0}, {"A1:J1", 10, 0},     {"C5:E5", 3, 0},     {"SUM(A1:B2)+C3", 5, 0},
      {"A:A", 0, rows},      {"A:C", 0, 3 * rows}, {"1:1", 0, kColumns}, {"2:4", 0, 3 * kColumns},
      {"1", 0, 0},           {"\"A1\"", 0, 0},
      // Over sheets: their cells each.
      {"S2:S3!A1", 2, 0},    {"S1:S3!A1:B2", 12, 0}, {"'S1:S2'!A1:C1", 6, 0},
      // Beyond the workbook's columns: to their edge; none beyond it.
      {"A1:ZZ1", kColumns, 0}, {"ZZ1", 0, 0},
  };
  for (const auto& c : cases) {
    const Reached r = ReachOf(c.formula);
    EXPECT_EQ(r.cells, c.cells) << c.formula;
    EXPECT_EQ(r.whole, c.whole) << c.formula;
  }
}

TEST(FormulaReach, RelativeReferencesReachFromTheFormulasCell) {
  // Read at C5, A1 is offset (-4, -2): moved with the formula to C6 it reaches A2.
  const std::vector<std::string> names = {"S1"};
  const FormulaNode tree = ParseFormula("A1+$A$1", ParseContext{names, 0, 5, 3, {}});
  std::vector<calc_contract::CellRange> reached;
  EachReach(tree, 0, 6, 3, CellBounds{1, kColumns},
            [&](const calc_contract::CellRange& rect, bool) { reached.push_back(rect); });
  ASSERT_EQ(reached.size(), 2u);
  EXPECT_EQ(reached[0], (calc_contract::CellRange{0, 0, 2, 2, 1, 1}));
  EXPECT_EQ(reached[1], (calc_contract::CellRange{0, 0, 1, 1, 1, 1}));
  // Moved off the sheet: no cell.
  reached.clear();
  EachReach(tree, 0, 2, 3, CellBounds{1, kColumns},
            [&](const calc_contract::CellRange& rect, bool) { reached.push_back(rect); });
  EXPECT_EQ(reached.size(), 1u);
}

}  // namespace
}  // namespace qel::calc
