// The defined names sent with the formulas and the cells that stand with an
// error: read back as written, and refused beyond their bounds (the count
// of names, a name's and a definition's length, their bytes together, a
// scope or base cell outside the workbook, an error of no known kind).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc_contract/calc_bounds.h"
#include "calc_contract/calc_protocol.h"

namespace qel::calc_contract {
namespace {

CalcRequest WithNames(std::vector<CalcDefinedName> names) {
  CalcRequest q;
  q.columns = 1024;
  q.sheetNames = {"S", "T"};
  q.pending = {{0, 1, 2, "Rate*2"}};
  q.names = std::move(names);
  return q;
}

TEST(CalcNamesAndErrors, ReadBackAsWritten) {
  const CalcRequest q = WithNames({{"Rate", kCalcWorkbookScope, 0, 1, 1, "S!$B$1"},
                                   {"Local", 1, 1, 3, 4, "A1*2"},
                                   {"Taux_réduit", 0, 0, 1, 1, "0.055"}});
  const std::string bytes = EncodeCalcRequest(q);
  const CalcRequest back = DecodeCalcRequest(bytes);
  EXPECT_EQ(EncodeCalcRequest(back), bytes);
  ASSERT_EQ(back.names.size(), 3u);
  EXPECT_EQ(back.names[0].scope, kCalcWorkbookScope);
  EXPECT_EQ(back.names[1].name, "Local");
  EXPECT_EQ(back.names[1].scope, 1u);
  EXPECT_EQ(back.names[1].row, 3);
  EXPECT_EQ(back.names[1].column, 4);
  EXPECT_EQ(back.names[2].name, "Taux_réduit");
  EXPECT_EQ(back.names[2].formula, "0.055");

  std::vector<CalcValueCell> piece;
  for (const std::string_view error : kCalcErrorNames)
    piece.push_back({1, static_cast<std::int32_t>(piece.size() + 1), 1, CalcValueKind::Error, 0, std::string(error)});
  const std::vector<CalcValueCell> pieceBack = DecodeCalcCells(EncodeCalcCells(piece), q);
  ASSERT_EQ(pieceBack.size(), 7u);
  for (std::size_t k = 0; k < piece.size(); ++k) {
    EXPECT_EQ(pieceBack[k].kind, CalcValueKind::Error);
    EXPECT_EQ(pieceBack[k].text, piece[k].text);
  }
}

TEST(CalcNamesAndErrors, BeyondTheirBoundsAreRefused) {
  const CalcDefinedName rate{"Rate", kCalcWorkbookScope, 0, 1, 1, "S!$B$1"};
  auto with = [&](auto change) {
    CalcDefinedName n = rate;
    change(n);
    return EncodeCalcRequest(WithNames({n}));
  };
  // As many names as may be, each as long as a formula may be: beyond the
  // bytes of them all long before their count.
  std::vector<CalcDefinedName> long_;
  for (std::size_t k = 0; k * kMaxFormulaText <= kMaxDefinedNameText; ++k)
    long_.push_back({"N_" + std::to_string(k), kCalcWorkbookScope, 0, 1, 1, std::string(kMaxFormulaText, '1')});
  const std::vector<CalcDefinedName> many(kMaxDefinedNames + 1, rate);
  auto cells = [](const std::string& error) {
    CalcRequest q = WithNames({});
    return std::pair(q, EncodeCalcCells({{0, 1, 1, CalcValueKind::Error, 0, error}}));
  };
  struct Case {
    const char* name;
    std::string request;
    const char* error;
  };
  const Case cases[] = {
      {"a scope beyond the sheets", with([](CalcDefinedName& n) { n.scope = 2; }),
       "the message refers to a record it does not hold"},
      {"a base sheet beyond them", with([](CalcDefinedName& n) { n.sheet = 2; }),
       "the message refers to a record it does not hold"},
      {"a base row outside the sheet", with([](CalcDefinedName& n) { n.row = 0; }),
       "the message holds a place outside the sheet"},
      {"a base column outside it", with([](CalcDefinedName& n) { n.column = kSheetColumns + 1; }),
       "the message holds a place outside the sheet"},
      {"no name", with([](CalcDefinedName& n) { n.name.clear(); }), "the message holds a defined name without a name"},
      {"a name too long", with([](CalcDefinedName& n) { n.name.assign(kMaxDefinedNameBytes + 1, 'N'); }),
       "the message holds a text longer than it may be"},
      {"a definition too long", with([](CalcDefinedName& n) { n.formula.assign(kMaxFormulaText + 1, '1'); }),
       "the message holds a text longer than it may be"},
      {"too many names", EncodeCalcRequest(WithNames(many)), "the message counts more records than it may hold"},
      {"too long together", EncodeCalcRequest(WithNames(long_)),
       "the message holds defined names longer together than they may be"},
  };
  for (const Case& c : cases) {
    try {
      DecodeCalcRequest(c.request);
      ADD_FAILURE() << c.name << " was read";
    } catch (const CalcProtocolError& e) {
      EXPECT_STREQ(e.what(), c.error) << c.name;
    }
  }
  for (const char* error : {"#SPILL!", "", "#n/a", "Err:502"}) {
    const auto [q, piece] = cells(error);
    try {
      DecodeCalcCells(piece, q);
      ADD_FAILURE() << error << " was read";
    } catch (const CalcProtocolError& e) {
      EXPECT_STREQ(e.what(), "the message holds an error of no known kind") << error;
    }
  }
}

}  // namespace
}  // namespace qel::calc_contract
