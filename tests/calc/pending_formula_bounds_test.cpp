// The cells a formula's reference reaches, which the bound on the cells
// reached by the formulas saved without a result adds up: every row, column
// and sheet of a range counted, whole rows and columns to the sheet's edge.
#include "calc/pending_formula_bounds.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/model_context.hpp>
#include <memory>
#include <string>

#include "workbook/sheet_model.h"

namespace qel::calc {
namespace {

// A range as a token holds it, over sheets too, which no formula's text
// parsed here gives.
class RangeToken : public ixion::formula_token {
 public:
  explicit RangeToken(const ixion::abs_range_t& r) : formula_token(ixion::fop_range_ref), range_(r) {}
  ixion::range_t get_range_ref() const override { return range_; }

 private:
  ixion::range_t range_;
};

constexpr std::int32_t kColumns = 100;

TEST(PendingFormulaBounds, AReferenceReachesEveryCellOfItsRange) {
  ixion::model_context cxt(ixion::rc_size_t{calc_contract::kSheetRows, kColumns});
  cxt.append_sheet("S");
  const auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
  const PendingFormulaBounds bounds(3, kColumns);
  const ixion::abs_address_t at(0, 4, 2);  // C5
  const std::uint64_t rows = calc_contract::kSheetRows;
  const struct {
    const char* reference;
    std::uint64_t cells;
  } cases[] = {
      {"A1", 1},          {"A1:A1", 1},          {"A1:B2", 4},      {"B2:D4", 9},       {"$A$1:$A$10", 10},
      {"A1:J1", 10},      {"A1:C2", 6},          {"C5:E5", 3},      {"A:A", rows},      {"A:C", 3 * rows},
      {"1:1", kColumns},  {"2:4", 3 * kColumns}, {"A1:B2+C3", 5},   {"1", 0},
  };
  for (const auto& c : cases) {
    const ixion::formula_tokens_t tokens = ixion::parse_formula_string(cxt, at, *resolver, c.reference);
    std::uint64_t cells = 0;
    for (const auto& token : tokens) cells += bounds.reach(*token, at);
    EXPECT_EQ(cells, c.cells) << c.reference;
  }
}

// rows x columns from A1, on the sheets first to last.
ixion::abs_range_t Block(ixion::sheet_t first, ixion::sheet_t last, ixion::row_t rows, ixion::col_t columns) {
  ixion::abs_range_t r(first, 0, 0, rows, columns);
  r.last.sheet = last;
  return r;
}

TEST(PendingFormulaBounds, ARangeOverSheetsReachesTheirCellsEach) {
  const PendingFormulaBounds bounds(3, kColumns);
  const ixion::abs_address_t at(0, 0, 0);
  const struct {
    const char* range;
    ixion::abs_range_t r;
    std::uint64_t cells;
  } cases[] = {
      {"one cell of the second and third sheets", Block(1, 2, 1, 1), 2},
      {"A1:B2 of all three", Block(0, 2, 2, 2), 12},
      {"A1:C1 of the first two", Block(0, 1, 1, 3), 6},
      // Beyond the model's sheets and columns: to their edge.
      {"ten sheets, 500 columns", Block(0, 9, 1, 500), 3 * kColumns},
  };
  for (const auto& c : cases) EXPECT_EQ(bounds.reach(RangeToken(c.r), at), c.cells) << c.range;
}

}  // namespace
}  // namespace qel::calc
