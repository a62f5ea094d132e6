// The forms of a formula the library misreads, found before it runs, and
// the widest column a formula's text names.
#include "calc/reference_operators.h"

#include <gtest/gtest.h>

#include <ixion/formula.hpp>
#include <ixion/formula_name_resolver.hpp>
#include <ixion/model_context.hpp>

#include "calc/library_errors.h"
#include "calc/named_columns.h"
#include "calc_contract/calc_bounds.h"

namespace qel::calc {
namespace {

TEST(ReferenceOperators, IntersectionsAndUnionsAreFoundAndFunctionArgumentsAreNot) {
  ixion::model_context cxt(ixion::rc_size_t{calc_contract::kSheetRows, 1024});
  cxt.append_sheet("S");
  const auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
  const struct {
    const char* formula;
    bool joins;
  } cases[] = {
      {"SUM(B1:B3 A2:C2)", true},
      {"B1:B3 A2:C2", true},
      {"SUM((A1,B2))", true},
      {"(A1,B2)", true},
      {"SUM(A1,B2)", false},
      {"SUM(A1:B2,(C3+1),MAX(D4,E5))", false},
      {"IF(A1>0,(B1+C1)*2,0)", false},
      {"A1+B2", false},
  };
  for (const auto& c : cases) {
    const ixion::formula_tokens_t tokens =
        ixion::parse_formula_string(cxt, ixion::abs_address_t(0, 9, 9), *resolver, c.formula);
    EXPECT_EQ(JoinsReferences(tokens), c.joins) << c.formula;
  }
}

// A range of several cells as the whole value, or where one value is
// wanted: both read as its first cell by the library.
TEST(ReferenceOperators, ARangeOfSeveralCellsAsTheWholeValueOrWhereOneValueIsWantedIsFound) {
  ixion::model_context cxt(ixion::rc_size_t{calc_contract::kSheetRows, 1024});
  cxt.append_sheet("S");
  cxt.append_sheet("Inputs");
  const auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
  const struct {
    const char* formula;
    bool wholeValue;
    bool oneValueWanted;  // asked only of a formula whose whole value is not a range
  } cases[] = {
      {"B1:B2", true, false},
      {"Inputs!A:A", true, false},
      {"((Inputs!3:3))", true, false},
      {"$B$1:C1", true, false},
      {"B1:B1", false, false},  // one cell: its value
      {"B1", false, false},
      {"SUM(B1:B2)", false, false},
      {"(B1:B2)*2", false, true},
      {"B1:B2+1", false, true},
      {"B1:B3*2", false, true},
      {"(B1:B2)+(B3)", false, true},
      {"1+Inputs!A:A", false, true},
      {"LEN(B1:B2)", false, true},
      {"INT(B1:B3)", false, true},
      {"ISERROR(B1:B2)", false, true},
      {"IF(A1>0,B1:B2,0)", false, true},
      {"SUM(B1:B3*2)", false, true},  // an array's sum in a spreadsheet
      {"B1:B2&\"x\"", false, true},
      {"SUM(B1:B3)*2", false, false},
      {"SUM((B1:B3))", false, false},  // parentheses that only enclose it
      {"SUM(A1,B1:B3,Inputs!C:C)", false, false},
      {"COUNT(B:B)+COUNTA(3:3)", false, false},
      {"MAX(B1:B3)-MIN(B1:B3)+AVERAGE(B1:B3)", false, false},
      {"SUBTOTAL(9,B1:B3)", false, false},
      {"VLOOKUP(1,B1:D3,3)", false, false},  // refused as a function, with its own warning
      {"SUM(B1:B3 A2:C2)", false, false},    // refused as an intersection
      {"B1:B1*2", false, false},
  };
  for (const auto& c : cases) {
    const ixion::abs_address_t at(0, 9, 9);
    const ixion::formula_tokens_t tokens = ixion::parse_formula_string(cxt, at, *resolver, c.formula);
    EXPECT_EQ(IsWholeRange(tokens, at), c.wholeValue) << c.formula;
    if (!c.wholeValue) {
      EXPECT_EQ(TakesRangeAsOneValue(tokens, at), c.oneValueWanted) << c.formula;
    }
  }
}

TEST(ReferenceOperators, AReferenceAcrossSheetsIsToldFromOtherTexts) {
  const struct {
    const char* formula;
    bool across;
  } cases[] = {
      {"SUM(Jan:Dec!B2)", true},
      {"SUM('Jan 1:Dec 1'!B2:C3)", true},
      {"Q1.a:Q4_b!A1*2", true},
      {"SUM(Jan!B2:C3)", false},
      {"'It''s:'&\"x\"", false},
      {"\"Jan:Dec!B2\"&A1", false},
      {"'Don''t'!A1+Jan!A1:B2", false},
  };
  for (const auto& c : cases) EXPECT_EQ(RefersAcrossSheets(c.formula), c.across) << c.formula;
}

TEST(ReferenceOperators, ThePercentOperatorIsFoundOutsideTextsAndSheetNames) {
  const struct {
    const char* formula;
    bool percent;
  } cases[] = {
      {"5%", true},
      {"A1%*2", true},
      {"\"5%\"&A1", false},
      {"'Growth %'!A1*2", false},
      {"'It''s 5%'!A1+3%", true},
      {"A1*0.05", false},
  };
  for (const auto& c : cases) EXPECT_EQ(UsesPercent(c.formula), c.percent) << c.formula;
}

TEST(NamedColumns, TheWidestColumnAFormulaNamesIsFound) {
  const struct {
    const char* formula;
    std::int32_t column;
  } cases[] = {
      {"A1+B2", 2},
      {"Inputs!AMK1*2", 1025},
      {"SUM($XFD$3)", 16384},
      {"COUNTA(C:AB)", 28},
      {"SUM(Jan:Dec!B2)", 2},  // sheets, not columns
      {"\"ZZZ1\"&A1", 1},
      {"ABCD1+1", 0},  // no column has four letters
      {"7", 0},
      {"LEN(x)", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(WidestColumnNamed(c.formula), c.column) << c.formula;
}

TEST(LibraryErrors, TheFunctionAFailureNamesIsFound) {
  const struct {
    const char* what;
    const char* function;
  } cases[] = {
      {"not_implemented_error: formula function not implemented yet (name=VLOOKUP)", "VLOOKUP"},
      {"SUBTOTAL: function type 9 not implemented yet", "SUBTOTAL"},
      {"multi_type_vector::position#552: block position not found!", ""},
      {"deque::_M_range_check: __n >= this->size()", ""},
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(FunctionNamed(c.what), c.function) << c.what;
}

}  // namespace
}  // namespace qel::calc
