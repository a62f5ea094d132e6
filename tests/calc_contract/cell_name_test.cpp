// A cell's name as the warnings and the helper's moved formulas write it:
// the letters roll over at Z, ZZ and so on to the sheet's last column.
#include "calc_contract/cell_name.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "calc_contract/calc_bounds.h"

namespace qel::calc_contract {
namespace {

TEST(CellName, ColumnLettersRollOverAtEachLastLetter) {
  struct Case {
    std::int32_t column;
    const char* letters;
  };
  const Case cases[] = {{1, "A"},   {26, "Z"},   {27, "AA"},   {52, "AZ"},
                        {53, "BA"}, {702, "ZZ"}, {703, "AAA"}, {kSheetColumns, "XFD"}};
  for (const Case& c : cases) EXPECT_EQ(ColumnLetters(c.column), c.letters) << c.column;
}

TEST(CellName, NamesTheColumnThenTheRow) {
  EXPECT_EQ(CellName(12, 3), "C12");
  EXPECT_EQ(CellName(1048576, 28), "AB1048576");
}

}  // namespace
}  // namespace qel::calc_contract
