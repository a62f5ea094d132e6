// A cell's name as the warnings and the helper's moved formulas write it:
// the letters roll over at Z, ZZ and so on to the sheet's last column; and
// the letters read back, as every reader of references reads them.
#include "calc_contract/cell_name.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <optional>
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

// Every column's letters read back as that column, in either case.
TEST(CellName, EveryColumnsLettersReadBackAsIt) {
  for (std::int32_t column = 1; column <= kSheetColumns; ++column) {
    const std::string letters = ColumnLetters(column);
    std::string lower = letters;
    for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
    for (const std::string& text : {letters, lower}) {
      std::size_t at = 0;
      ASSERT_EQ(ReadColumnLetters(text, at), column) << text;
      ASSERT_EQ(at, text.size()) << text;
    }
  }
}

TEST(CellName, ColumnLettersAreReadFromTheirPlaceAndRefusedBeyondTheSheet) {
  struct Case {
    const char* text;
    std::size_t at;           // where the letters are read from
    std::int32_t column;      // 0: none
    std::size_t end;          // where the reading ends (`at` when none)
  };
  const Case cases[] = {
      {"C12", 0, 3, 1},      {"$AB$7", 1, 28, 3},   {"xfd1", 0, kSheetColumns, 3},
      {"XFE1", 0, 0, 0},     {"ZZZ", 0, 0, 0},      {"ABCD1", 0, 0, 0},
      {"12", 0, 0, 0},       {"", 0, 0, 0},         {"A1:b2", 3, 2, 4},
      {"@1", 0, 0, 0},       {"[1", 0, 0, 0},       {"`1", 0, 0, 0},
      {"{1", 0, 0, 0},       {"\xC3\x81", 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::size_t at = c.at;
    const std::optional<std::int32_t> column = ReadColumnLetters(c.text, at);
    EXPECT_EQ(column.value_or(0), c.column) << c.text;
    EXPECT_EQ(at, c.end) << c.text;
  }
}

TEST(CellName, NamesTheColumnThenTheRow) {
  EXPECT_EQ(CellName(12, 3), "C12");
  EXPECT_EQ(CellName(1048576, 28), "AB1048576");
}

}  // namespace
}  // namespace qel::calc_contract
