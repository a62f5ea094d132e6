// The rectangle of the workbook's cells a reference reaches: the one rule
// behind both the bound on the cells reached and the cells asked for.
#include "calc/formula_reach.h"

#include <gtest/gtest.h>

#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/model_context.hpp>
#include <optional>
#include <string>

#include "calc_contract/calc_bounds.h"

namespace qel::calc {

using calc_contract::CalcRectangle;
using calc_contract::kSheetColumns;
using calc_contract::kSheetRows;

namespace {

using calc_contract::CalcRectangle;

TEST(FormulaReach, AReferenceReachesTheWorkbooksCellsItSpans) {
  // The model as wide as a sheet, the workbook's cells in 100 columns of
  // two sheets.
  ixion::model_context cxt(ixion::rc_size_t{kSheetRows, kSheetColumns});
  cxt.append_sheet("S");
  cxt.append_sheet("T");
  const auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
  const CellBounds bounds{2, 100};
  const ixion::abs_address_t at(0, 4, 2);  // C5
  const struct {
    const char* reference;
    std::optional<CalcRectangle> reach;
    std::uint64_t cells;
  } cases[] = {
      {"A1", CalcRectangle{0, 0, 1, 1, 1, 1}, 1},
      {"B2:D4", CalcRectangle{0, 0, 2, 4, 2, 4}, 9},
      {"D4:B2", CalcRectangle{0, 0, 2, 4, 2, 4}, 9},
      {"C6", CalcRectangle{0, 0, 6, 6, 3, 3}, 1},  // relative to C5, as written there
      {"T!B3", CalcRectangle{1, 1, 3, 3, 2, 2}, 1},
      {"T!B:B", CalcRectangle{1, 1, 1, kSheetRows, 2, 2}, std::uint64_t{kSheetRows}},
      {"T!3:4", CalcRectangle{1, 1, 3, 4, 1, 100}, 200},
      // Beyond the workbook's columns no cell stands.
      {"CV1:DA2", CalcRectangle{0, 0, 1, 2, 100, 100}, 2},
      {"XFD1", std::nullopt, 0},
      {"DA1:DB9", std::nullopt, 0},
      {"7", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    const ixion::formula_tokens_t tokens = ixion::parse_formula_string(cxt, at, *resolver, c.reference);
    ASSERT_EQ(tokens.size(), 1u) << c.reference;
    const std::optional<CalcRectangle> reach = ReachOf(*tokens[0], at, bounds);
    EXPECT_EQ(reach, c.reach) << c.reference;
    EXPECT_EQ(reach ? CellsOf(*reach) : 0, c.cells) << c.reference;
  }
}

}  // namespace
}  // namespace qel::calc
