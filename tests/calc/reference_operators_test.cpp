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
  ixion::model_context cxt(ixion::rc_size_t{kSheetRows, 1024});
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

TEST(ReferenceOperators, AFormulaWhoseWholeValueIsARangeOfSeveralCellsIsFound) {
  ixion::model_context cxt(ixion::rc_size_t{kSheetRows, 1024});
  cxt.append_sheet("S");
  cxt.append_sheet("Inputs");
  const auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
  const struct {
    const char* formula;
    bool range;
  } cases[] = {
      {"B1:B2", true},
      {"Inputs!A:A", true},
      {"((Inputs!3:3))", true},
      {"$B$1:C1", true},
      {"B1:B1", false},  // one cell: its value
      {"B1", false},
      {"SUM(B1:B2)", false},
      {"(B1:B2)*2", false},
      {"B1:B2+1", false},
      {"(B1:B2)+(B3)", false},
  };
  for (const auto& c : cases) {
    const ixion::abs_address_t at(0, 9, 9);
    const ixion::formula_tokens_t tokens = ixion::parse_formula_string(cxt, at, *resolver, c.formula);
    EXPECT_EQ(IsWholeRange(tokens, at), c.range) << c.formula;
  }
}

TEST(ReferenceOperators, ARangeOfSeveralCellsWhereOneValueIsWantedIsFound) {
  ixion::model_context cxt(ixion::rc_size_t{kSheetRows, 1024});
  cxt.append_sheet("S");
  cxt.append_sheet("Inputs");
  const auto resolver = ixion::formula_name_resolver::get(ixion::formula_name_resolver_t::excel_a1, &cxt);
  const struct {
    const char* formula;
    bool oneValueWanted;
  } cases[] = {
      {"B1:B3*2", true},
      {"(B1:B2)+(B3)", true},
      {"1+Inputs!A:A", true},
      {"LEN(B1:B2)", true},
      {"IF(A1>0,B1:B2,0)", true},
      {"SUM(B1:B3*2)", true},         // an array's sum in a spreadsheet
      {"INT(B1:B3)", true},
      {"ISERROR(B1:B2)", true},
      {"B1:B2&\"x\"", true},
      {"SUM(B1:B3)*2", false},
      {"SUM((B1:B3))", false},        // parentheses that only enclose it
      {"SUM(A1,B1:B3,Inputs!C:C)", false},
      {"COUNT(B:B)+COUNTA(3:3)", false},
      {"MAX(B1:B3)-MIN(B1:B3)+AVERAGE(B1:B3)", false},
      {"SUBTOTAL(9,B1:B3)", false},
      {"VLOOKUP(1,B1:D3,3)", false},  // refused as a function, with its own warning
      {"B1:B1*2", false},             // one cell: its value
      {"B1*2", false},
  };
  for (const auto& c : cases) {
    const ixion::abs_address_t at(0, 9, 9);
    const ixion::formula_tokens_t tokens = ixion::parse_formula_string(cxt, at, *resolver, c.formula);
    EXPECT_EQ(TakesRangeAsOneValue(tokens, at), c.oneValueWanted) << c.formula;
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
